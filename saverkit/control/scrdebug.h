// The framework's diagnostic log and its one way of ending a run. The log
// state is process-wide; the controller hands over its settings once through
// ScrSetupDebug. ScrDebug may be called from any thread (timer workers log);
// everything else runs on the user-interface thread.
#pragma once

#include <cstdint>
#include <string>

enum TTraceLevel : std::uint8_t {
  tlAll,  // threshold that lets everything through
  tlMsg,  // progress messages of the framework
  tlUsr,  // messages for the user; they pop up the log window like errors
  tlErr,  // errors
  tlNone  // threshold that lets nothing through
};

// Logs one message: to the file or debugger output named by the settings, and
// to the log window when there is one. May be called at any time and from any
// thread; a line from another thread reaches the log window through its own
// message loop, a little later.
void ScrDebug(TTraceLevel level, const std::string& text);

// Takes over the controller's log settings. destination is a file name or the
// word "OutputDebugString"; a fresh start empties the file at the first line.
void ScrSetupDebug(const std::string& destination, TTraceLevel threshold, bool freshStart,
                   bool windowAllowed);

// Ends the run: when an error has shown the log window, the user reads it
// (modally) first; then the application's message loop ends.
void ScrTerminate();

// The word that sends the log to the system debugger output.
constexpr const char* kDebuggerOutput = "OutputDebugString";
