// Owners of the drawing objects that painting code makes for a moment: a
// memory device context and a bitmap. Each releases its object when it goes.
#pragma once

#include <windows.h>

// A memory device context; whatever was selected into it is put back before
// it is deleted, so the bitmaps it borrowed can be deleted after it.
class TMemoryDC {
 public:
  explicit TMemoryDC(HDC compatible) : FDC(CreateCompatibleDC(compatible)) {
    if (FDC) FSaved = SaveDC(FDC);
  }
  ~TMemoryDC() {
    if (FDC) {
      RestoreDC(FDC, FSaved);
      DeleteDC(FDC);
    }
  }
  TMemoryDC(const TMemoryDC&) = delete;
  TMemoryDC& operator=(const TMemoryDC&) = delete;
  explicit operator bool() const { return FDC != nullptr; }
  HDC DC() const { return FDC; }

 private:
  HDC FDC;
  int FSaved = 0;
};

// Owns a bitmap and deletes it.
class TOwnedBitmap {
 public:
  explicit TOwnedBitmap(HBITMAP bitmap) : FBitmap(bitmap) {}
  ~TOwnedBitmap() {
    if (FBitmap) DeleteObject(FBitmap);
  }
  TOwnedBitmap(const TOwnedBitmap&) = delete;
  TOwnedBitmap& operator=(const TOwnedBitmap&) = delete;
  explicit operator bool() const { return FBitmap != nullptr; }
  HBITMAP Bitmap() const { return FBitmap; }

 private:
  HBITMAP FBitmap;
};
