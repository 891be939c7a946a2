// TProof, one graphical proof: a sequence of TSteps, each owning the diagram
// (TGrid) of that step and naming the region that the next step rewrites.
// The panel that plays a proof owns it; everything runs on the UI thread.
#pragma once

#include <cstdint>
#include <string>

class TGrid;
class TVec;

// The columns From..To-1 (rightwards) or To..From-1 (leftwards) of a step's
// diagram, with the row range Top..Bottom-1 of the column next to boundary From.
// From = -1: the step has no region.
struct TRewriteRegion {
  int32_t From = -1;
  int32_t To = 0;
  int32_t Top = 0;
  int32_t Bottom = 0;
};

class TStep {
 public:
  explicit TStep(const std::string& name);
  virtual ~TStep();
  TStep(const TStep&) = delete;
  TStep& operator=(const TStep&) = delete;

  std::string Name;
  bool Flag;
  TGrid* Grid;  // owned
  TRewriteRegion Region;
  uint8_t Rule;
  std::string Label;
};

class TProof {
 public:
  TProof();
  virtual ~TProof();
  TProof(const TProof&) = delete;
  TProof& operator=(const TProof&) = delete;

  void Clear();
  // Replaces the proof by the proof text in the file; true when all the
  // records that its first line announces were read.
  bool Load(const char* path);
  // The same for a proof text already read, such as a resource's.
  bool LoadText(const std::string& text);

  int StepCount() const;
  TStep* Step(int index) const;

  TVec* Steps;  // TStep*, owned, in playback order; null after Clear
};
