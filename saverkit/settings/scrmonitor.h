// TScrMonitor: the picture of a computer monitor in the settings dialogs. On
// its screen it shows the four hot-corner modes (a click on a corner picks a
// mode from a menu; from the keyboard the arrows choose a corner and Space
// opens its menu), or a child "MonitorWindow" that holds a live preview, or
// nothing. The monitor owns its bitmaps and its menu. It is drawn at its
// form's DPI from the sharpest of the pictures made for 96, 144 and 192 DPI.
// User-interface thread only.
#pragma once

#include "forms/extctrls.h"
#include "saverkit/settings/scrtypes.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>

class TScrForm;
class TScrSettings;

enum TScrMonitorUse : std::uint8_t { smuCorners, smuPreview, smuNothing };

class TScrMonitor;
using TScrClickCornerEvent =
    std::function<void(TScrMonitor* Sender, TScrCorner corner, TScrCornerMode mode)>;

class TScrMonitor : public TCustomControl {
 public:
  explicit TScrMonitor(TComponent* owner);
  ~TScrMonitor() override;

  TScrMonitorUse Use() const { return FUse; }
  void SetUse(TScrMonitorUse use);

  TScrCornerMode GetCornerState(TScrCorner corner) const;
  void SetCornerState(TScrCorner corner, TScrCornerMode mode);
  // Where each corner's image sits, in client coordinates of the picture.
  const RECT& CornerRect(TScrCorner corner) const { return FCornerRects[corner]; }
  const RECT& ScreenRect() const { return FScreenRect; }
  // The corner the keyboard works on: the arrow keys move it, Space opens
  // its menu.
  TScrCorner FocusCorner() const { return static_cast<TScrCorner>(FFocusCorner); }

  // The saver form playing in the preview on the pictured screen, or null.
  TScrForm* GetPreview();

  // A corner's mode was picked from the menu and stored.
  TScrClickCornerEvent OnClickCorner;

  void WndProc(TMessage& message) override;

  virtual void ClickCorner(TScrCorner corner, TScrCornerMode mode);
  // "Mouse Corners" of the general screen-saver key into the corner states,
  // and back (the latter only for a corner monitor at run time).
  virtual void ReadRegistry();
  virtual void WriteRegistry();
  // Passes a settings change on to the previewed saver form, if there is one.
  virtual void NotifyChange(TScrSettings* settings, std::uint32_t changeCode, void* data);

 protected:
  void CreateWindowHandle(const TCreateParams& params) override;
  void DpiChanged() override;
  void Paint() override;

 private:
  static constexpr int kNoCorner = kCornerCount;

  // The corner images' size and the picture's size at the monitor's DPI,
  // from the bitmaps that were loaded or fixed sizes where one was not.
  SIZE CornerImageSize() const;
  SIZE PictureSize() const;
  // A size of a bitmap drawn for FBitmapDpi, at the monitor's DPI.
  SIZE AtDpi(SIZE size) const;
  // Loads the bitmaps drawn for the DPI nearest the monitor's, in place of
  // those it has.
  void LoadBitmaps();
  void DeleteBitmaps();
  // The pictured screen and the corner images' places at the monitor's DPI.
  void PlaceCorners();
  void CreateScreenWindow();
  // Opens the corner's menu at the point (screen coordinates); a chosen
  // item arrives later as WM_COMMAND.
  void OpenCornerMenu(int corner, POINT at);
  void MoveFocusCorner(WPARAM key);

  TScrMonitorUse FUse = smuCorners;
  std::array<TScrCornerMode, kCornerCount> FCornerStates{};
  int FClickedCorner = kNoCorner;
  int FFocusCorner = scTopLeft;
  HMENU FMenu = nullptr;
  std::array<RECT, kCornerCount> FCornerRects{};
  RECT FScreenRect{16, 17, 169, 130};
  HBITMAP FMonitorBitmap = nullptr;
  // The DPI the loaded bitmaps were drawn for.
  int FBitmapDpi = kDesignDpi;
  // Indexed by mode: default, now, never.
  std::array<HBITMAP, 3> FCornerBitmaps{};
};
