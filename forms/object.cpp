/*
 * Gives objects their demangled, most-derived class name and raises the silent abort.
 */
#include "forms/object.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

std::string TObject::ClassName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  // Falls back to the mangled name when demangling fails.
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

void Abort() { throw EAbort(); }
