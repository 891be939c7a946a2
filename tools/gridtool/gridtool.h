// gridtool: the diagram model (and its layout) on the command line, for scripts
// and for people debugging a diagram. Each subcommand prints one line of JSON;
// bad arguments print one line on stderr and exit with code 2.
#pragma once

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

// Thrown by a subcommand for arguments it cannot use; the message becomes the
// error line.
struct TGridToolError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One subcommand. To add one, write its Run function and add a row to the
// table in gridtool.cpp.
struct TGridToolCommand {
  const char* Name;
  const char* Arguments;  // as shown in the usage line, e.g. "GRID"
  int ArgumentCount;
  void (*Run)(const std::vector<std::string>& args, std::ostream& out);
};

// Runs the command line argv[1..] and returns the exit code.
int RunGridTool(int argc, const char* const argv[], std::ostream& out, std::ostream& err);

// Helpers for subcommands.
std::string JsonString(const std::string& text);
int IntArgument(const std::string& name, const std::string& value);

void RunParse(const std::vector<std::string>& args, std::ostream& out);
void RunSelect(const std::vector<std::string>& args, std::ostream& out);
void RunLayout(const std::vector<std::string>& args, std::ostream& out);
