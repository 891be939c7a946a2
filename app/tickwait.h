// TTickWait: a wait of the saver form or an equation panel, kept as the tick
// count it began at and its length, so it is over once that much time has
// elapsed. A plain value inside its owner; user-interface thread only.
#pragma once

#include <cstdint>

struct TTickWait {
  // Whether the wait has begun and not been ended since.
  bool Running = false;
  uint32_t Began = 0;
  uint32_t Length = 0;

  void Begin(uint32_t now, uint32_t length) {
    Running = true;
    Began = now;
    Length = length;
  }
  void End() { Running = false; }
  // The system's tick count wraps every 49.7 days; the elapsed time, taken
  // in unsigned 32-bit arithmetic, stays right across the wrap where a
  // comparison with a deadline would not.
  bool Over(uint32_t now) const { return now - Began >= Length; }
};
