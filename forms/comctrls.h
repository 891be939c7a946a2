// Controls of the system's common-controls library: the up-down arrows that
// step a number in an edit, and the page control whose tab sheets show one at
// a time. User-interface thread only.
#pragma once

#include "forms/controls.h"

#include <vector>

// Up-down arrows beside their associate, whose text they keep in step with
// the position. Range Min to Max, step Increment, wrapping when Wrap is on.
class TUpDown : public TWinControl {
 public:
  explicit TUpDown(TComponent* owner);

  TWinControl* Associate() const { return FAssociate; }
  // Places the arrows at the associate's right edge and binds them to it.
  void SetAssociate(TWinControl* associate);
  int Min = 0;
  int Max = 100;
  int Increment = 1;
  bool Wrap = false;
  int Position();
  void SetPosition(int position);

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWindowHandle(const TCreateParams& params) override;
  void DpiChanged() override { PlaceBesideAssociate(); }

 private:
  void PlaceBesideAssociate();

  TWinControl* FAssociate = nullptr;
  int FPosition = 0;
};

class TPageControl;

// One page of a page control; its caption is the tab's text.
class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* owner);
  ~TTabSheet() override;

  std::string Caption() { return Text(); }
  void SetCaption(const std::string& caption);
  TPageControl* PageControl() const { return FPageControl; }
  // Adds the sheet as the last page of the control (or takes it out).
  void SetPageControl(TPageControl* pageControl);

 private:
  TPageControl* FPageControl = nullptr;
};

// Tabs along the top; the sheet of the selected tab fills the rest. A tab's
// mnemonic selects its page.
class TPageControl : public TWinControl {
 public:
  explicit TPageControl(TComponent* owner);

  int PageCount() const { return static_cast<int>(FPages.size()); }
  TTabSheet* Pages(int index) const;
  TTabSheet* ActivePage() const { return FActivePage; }
  // Shows the page. When the focus was on the page that goes, it moves to
  // the first control of the new page (or to the tabs).
  void SetActivePage(TTabSheet* page);
  // The next (or previous) page, after the last the first: Ctrl+Tab.
  void SelectNextPage(bool forward);

  void WndProc(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWindowHandle(const TCreateParams& params) override;
  void DpiChanged() override { PlaceSheets(); }

 private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  void UpdateTabs();
  // Places the sheets in the area below the tabs.
  void PlaceSheets();

  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
};
