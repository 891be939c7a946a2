// TVec, the one container of the diagram model: a growable array of untyped,
// pointer-sized items that never owns what they point to, and TSelection, the
// highlighted glyph range of each column. Single-threaded, like the whole model.
#pragma once

#include <cstdint>

class TVec {
 public:
  TVec();
  virtual ~TVec();
  TVec(const TVec&) = delete;
  TVec& operator=(const TVec&) = delete;

  void Push(void* item);
  void* Pop();
  void Insert(int index, void* item);
  void* Get(int index) const;
  void Set(int index, void* item);
  int Count() const { return FCount; }
  int Capacity() const { return FCapacity; }
  void SetCount(int n);

  // Glyph codes, packed fractions and packed ranges live in the item slots
  // themselves; these spare every caller the casts.
  void PushCode(uint32_t code) { Push(CodeItem(code)); }
  void InsertCode(int index, uint32_t code) { Insert(index, CodeItem(code)); }
  uint32_t GetCode(int index) const { return ItemCode(Get(index)); }
  void SetCode(int index, uint32_t code) { Set(index, CodeItem(code)); }

  static void* CodeItem(uint32_t code) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(code));
  }
  static uint32_t ItemCode(const void* item) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(item));
  }

 protected:
  int FCapacity;
  void** FItems;
  int FCount;
};

// One packed row range per column, for columns First, First + 1, ...: bits 0-15
// hold the first selected position, bits 16-31 one past the last.
class TSelection : public TVec {
 public:
  TSelection();

  static uint32_t PackRange(int start, int end) {
    return (static_cast<uint32_t>(end) << 16) | (static_cast<uint32_t>(start) & 0xFFFFu);
  }
  static int RangeStart(uint32_t item) { return static_cast<int>(item & 0xFFFFu); }
  static int RangeEnd(uint32_t item) { return static_cast<int>(item >> 16); }

  // The range of column j, or false when the selection does not cover it.
  bool Range(int column, int* start, int* end) const;
  bool Selects(int column, int position) const;

  int32_t First;
};
