// The root of the forms layer's classes, and its exceptions.
// TObject gives every class its exact class name; Exception is what the layer
// reports to a user, and EAbort is the silent abort that message loops discard.
#pragma once

#include <stdexcept>
#include <string>

class TObject {
 public:
  virtual ~TObject() = default;

  // The name of the object's own, most derived class ("TScrGeneral"), so that
  // a search by class name finds exactly that class and not its descendants.
  std::string ClassName() const;
};

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
};

// Raises the silent abort.
[[noreturn]] void Abort();
