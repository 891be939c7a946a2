// Forms and the application object. A TForm is a top-level window (or, for
// previews, a child of a foreign window) with close rules and a modal loop;
// TApplication owns the forms, the hidden application window and the message
// loop. One TApplication per process, reached through Application; everything
// runs on the user-interface thread.
#pragma once

#include "forms/controls.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

// The lowest DPI a scaled form is laid out at to fit into a small work area:
// three quarters of the design's, where its text is still legible.
constexpr int kSmallestFittingDpi = 72;

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = IDOK;
constexpr TModalResult mrCancel = IDCANCEL;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  std::string Caption() { return Text(); }
  void SetCaption(const std::string& caption) { SetText(caption); }
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle style);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition position) { FPosition = position; }
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle style);
  // A scaled form is laid out at the DPI of the monitor its window opens on,
  // and again at the new DPI when it moves to a monitor of another
  // (WM_DPICHANGED). It lies inside the monitor's work area: where it would
  // not fit at the monitor's DPI it is laid out at the highest lower DPI at
  // which it does (down to kSmallestFittingDpi), every control smaller but
  // all of them on the screen. Off by default: windows that draw in the
  // screen's own pixels (a saver's) stay as they are.
  bool Scaled() const { return FScaled; }
  void SetScaled(bool scaled) { FScaled = scaled; }

  void SetVisible(bool visible) override;
  // A form with the dialog border takes the dialog keys: Tab and Shift+Tab
  // move the focus through the tab order, the arrow keys within a group of
  // radio buttons, Ctrl+Tab and Ctrl+Shift+Tab between the pages of a page
  // control, a letter marked with "&" (with Alt, or alone where the focused
  // control takes no typing) to its control; Enter presses the focused or
  // the default button and Escape the cancel button.
  bool DialogKeys() const { return FBorderStyle == bsDialog; }
  // Handles the message when it is a dialog key; true when it did.
  bool DialogKey(const MSG& msg);
  // The control that has the keyboard focus, or null.
  TWinControl* ActiveControl();
  // Moves the focus to the next (or previous) control of the tab order.
  void SelectNext(bool forward);
  // Shows the form and runs a message loop until ModalResult is set or the
  // application terminates; other windows of the program are disabled meanwhile.
  TModalResult ShowModal();
  bool Modal() const { return FModal; }
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult result) { FModalResult = result; }

  // Asks OnCloseQuery, then OnClose decides what closing does (hide by
  // default). Closing the main form terminates the application; closing a
  // modal form ends its loop with mrCancel.
  void Close();
  bool CloseQuery();
  // Destroys the form once the messages pending for it have been handled.
  void Release();

  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TNotifyEvent OnDestroy;

  void WndProc(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWindowHandle(const TCreateParams& params) override;

 private:
  void CloseModal();
  void FocusFirstControl();
  void FitIntoWorkArea();
  // Gives the focus back to the control that had it when the form last lost
  // the activation; false when there is none to give it to.
  bool RestoreFocus();
  bool DialogChar(char key);
  void SelectInRadioGroup(TWinControl* current, bool forward);

  TFormBorderStyle FBorderStyle = bsSizeable;
  TPosition FPosition = poDesigned;
  TFormStyle FFormStyle = fsNormal;
  bool FScaled = false;
  bool FModal = false;
  TModalResult FModalResult = mrNone;
  // The control that had the focus when a form with the dialog keys last
  // lost the activation (to a message box, another window): it gets the
  // focus back when the form is active again.
  HWND FFocusWhenInactive = nullptr;
};

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // Creates the hidden application window.
  void Initialize();
  HWND Handle() const { return FHandle; }
  // The program's icon ("MAINICON"), or the system's application icon.
  HICON Icon();

  // Creates a form owned by the application; the first one becomes the main form.
  template <class T>
  void CreateForm(T*& reference) {
    reference = Construct<T>(this);
    if (!FMainForm) FMainForm = reference;
  }
  TForm* MainForm() const { return FMainForm; }
  bool ShowMainForm = true;
  std::string Title;

  // Runs the message loop until the application terminates.
  void Run();
  // Ends the message loop once the current message has been handled.
  void Terminate();
  bool Terminated() const { return FTerminated; }
  // Handles one message, waiting for it when none is there.
  void HandleMessage();
  // Handles every message that is waiting, without waiting for more.
  void ProcessMessages();

  // A message box that belongs to the application window.
  int MessageBox(const std::string& text, const std::string& caption, UINT flags = MB_OK);
  // What the loop does with an exception that escapes a handler: the silent
  // abort is dropped, anything else is shown.
  void HandleException(const std::exception& error);
  void ShowException(const std::exception& error);

 private:
  friend class TForm;
  bool ProcessMessage();
  void FormDestroyed(TForm* form);

  HWND FHandle = nullptr;
  HICON FIcon = nullptr;
  TForm* FMainForm = nullptr;
  bool FTerminated = false;
};

// Moves a top-level window inside the work area of its monitor; one larger
// than the work area keeps its top left corner (the caption) on the screen.
void MoveIntoWorkArea(HWND window);

// The form a control sits on, or null.
TForm* GetParentForm(TWinControl* control);

// The controls inside root that Tab stops at now, in tab order: each
// container's controls in their order, a container's own controls in its
// place, only what is visible and enabled. Of a group of radio buttons (the
// radio buttons of one container) Tab stops only at the checked one, or at
// the first when none is checked.
std::vector<TWinControl*> TabOrder(TWinControl* root);
// Gives the control the focus as a dialog key does: an edit's text is
// selected whole, so that typing replaces it.
void FocusByKey(TWinControl* control);
// Whether the caption marks the key as its mnemonic ("&" before the letter,
// in either case; "&&" stands for a plain "&").
bool IsAccel(char key, const std::string& caption);

// The process's application object: set while one exists.
extern TApplication* Application;
