/*
 * Runs a gridtool command line through the command table. The row whose name equals argv[1] is
 * used, and argv must hold exactly its ArgumentCount words after the name. Glyph texts are set up
 * around that row's Run call. A TGridToolError it throws becomes one error line and exit code 2.
 * The file also holds the JSON quoting and integer parsing that the subcommands share.
 */
#include "tools/gridtool/gridtool.h"

#include <cerrno>
#include <cstdlib>
#include <ostream>

#include "proof/glyph.h"

namespace {

// Row order sets the order of the usage line, and ArgumentCount must equal the number of words in
// Arguments, since RunGridTool compares argc - 2 against it.
const TGridToolCommand kCommands[] = {
    {"parse", "GRID", 1, RunParse},
    {"select", "GRID FROM TO TOP BOTTOM", 5, RunSelect},
    {"layout", "GRID", 1, RunLayout},
};

std::string Usage() {
  std::string usage = "usage: gridtool";
  const char* separator = " ";
  for (const TGridToolCommand& command : kCommands) {
    // The first row follows a space and each later row follows " | ", giving "usage: gridtool
    // parse GRID | select GRID FROM TO TOP BOTTOM | layout GRID".
    usage += separator + std::string(command.Name) + " " + command.Arguments;
    separator = " | ";
  }
  return usage;
}

}  // namespace

std::string JsonString(const std::string& text) {
  const char* hex = "0123456789abcdef";
  std::string json = "\"";
  // Bytes are read as unsigned so that 0x80 and above reach the escape branch rather than
  // comparing as negative chars.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      json += '\\';
      json += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      // Glyph texts are bytes without a code page: each byte outside
      // printable ASCII is written as the code point of its value.
      json += "\\u00";
      json += hex[c >> 4];
      json += hex[c & 0xF];
    } else {
      json += static_cast<char>(c);
    }
  }
  return json + "\"";
}

int IntArgument(const std::string& name, const std::string& value) {
  const char* begin = value.c_str();
  char* end = nullptr;
  // errno is cleared first so that an ERANGE left by an earlier call is not read as this one's.
  errno = 0;
  long number = std::strtol(begin, &end, 10);
  // Rejects empty text, trailing characters ("12x" leaves end on 'x') and values outside 32 bits;
  // strtol itself accepts a sign and leading whitespace.
  if (value.empty() || *end != '\0' || errno == ERANGE || number < INT32_MIN || number > INT32_MAX)
    throw TGridToolError(name + " must be an integer, not \"" + value + "\"");
  return static_cast<int>(number);
}

int RunGridTool(int argc, const char* const argv[], std::ostream& out, std::ostream& err) {
  if (argc < 2) {
    err << "gridtool: " << Usage() << "\n";
    return 2;
  }
  std::string name = argv[1];
  for (const TGridToolCommand& command : kCommands) {
    if (name != command.Name) continue;
    if (argc - 2 != command.ArgumentCount) {
      err << "gridtool: " << command.Name << " takes " << command.Arguments << "\n";
      return 2;
    }
    std::vector<std::string> args(argv + 2, argv + argc);
    // Glyph texts are set up only once the command and its argument count are accepted, and they
    // are freed after both a normal return and a caught TGridToolError.
    InitGlyphTexts();
    int code = 0;
    try {
      command.Run(args, out);
    } catch (const TGridToolError& error) {
      err << "gridtool: " << command.Name << ": " << error.what() << "\n";
      code = 2;
    }
    FreeGlyphTexts();
    return code;
  }
  err << "gridtool: unknown command \"" << name << "\"; " << Usage() << "\n";
  return 2;
}
