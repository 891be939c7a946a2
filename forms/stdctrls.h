// The standard controls as components: labels, buttons, check boxes, radio
// buttons, edits, drop-down lists and group boxes. Each but the label wraps
// one window of a system class; the notifications the system sends to the parent come
// back to the control (reflected) and become its events. Events report what
// the user does; setting a property from code raises none, except an edit's
// OnChange, which follows every change of its text. User-interface thread only.
#pragma once

#include "forms/controls.h"
#include "forms/extctrls.h"
#include "forms/forms.h"

#include <string>
#include <vector>

// A line of text, drawn by the label itself so that it is measured exactly
// as it is drawn: sized to its text unless AutoSize is off, optionally
// word-wrapped, on the parent's background. "&" underlines the next letter,
// the label's mnemonic, which gives the focus to the control that follows the
// label in its container (the one it names).
class TLabel : public TCustomControl {
 public:
  explicit TLabel(TComponent* owner);

  std::string Caption() { return Text(); }
  void SetCaption(const std::string& caption);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool autoSize);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool wordWrap);
  bool CanFocus() override { return false; }
  void Loaded() override;

  TNotifyEvent OnClick;

  void WndProc(TMessage& message) override;

 protected:
  void CreateWindowHandle(const TCreateParams& params) override;
  void FontChanged() override;
  void DpiChanged() override;
  void Paint() override;

 private:
  void AdjustSize();
  UINT DrawFlags() const;

  bool FAutoSize = true;
  bool FWordWrap = false;
};

// A push button. Pressing it runs OnClick and then gives its form the
// button's ModalResult, which ends a modal form; the Default button answers
// Enter and the Cancel button Escape.
class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner);

  std::string Caption() { return Text(); }
  void SetCaption(const std::string& caption) { SetText(caption); }
  TModalResult ModalResult = mrNone;
  bool Default() const { return FDefault; }
  void SetDefault(bool isDefault);
  bool Cancel = false;

  // What a press does.
  virtual void Click();
  TNotifyEvent OnClick;

  void WndProc(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;

 private:
  bool FDefault = false;
};

// The common part of check boxes and radio buttons: a checked state kept
// with or without a window, and OnClick when the user clicks.
class TButtonControl : public TWinControl {
 public:
  explicit TButtonControl(TComponent* owner);

  std::string Caption() { return Text(); }
  void SetCaption(const std::string& caption) { SetText(caption); }
  bool Checked() const { return FChecked; }
  virtual void SetChecked(bool checked);
  // What a dialog key does: the control takes the focus and is clicked.
  virtual void SelectByKey();

  TNotifyEvent OnClick;

  void WndProc(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWindowHandle(const TCreateParams& params) override;
  // The user clicked the control.
  virtual void Clicked() = 0;

  bool FChecked = false;
};

class TCheckBox : public TButtonControl {
 public:
  using TButtonControl::TButtonControl;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Clicked() override;
};

// Checking a radio button unchecks the other radio buttons of its parent.
class TRadioButton : public TButtonControl {
 public:
  using TButtonControl::TButtonControl;
  void SetChecked(bool checked) override;
  // A radio button that is checked already only takes the focus.
  void SelectByKey() override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Clicked() override;
};

// A single-line edit; OnChange follows every change of its text.
class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner);

  TNotifyEvent OnChange;

  void WndProc(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
};

enum TComboBoxStyle { csDropDown, csDropDownList };

// A combo box; its items are kept with or without a window. OnChange reports
// a selection made by the user.
class TComboBox : public TWinControl {
 public:
  explicit TComboBox(TComponent* owner);

  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle style);
  void AddItem(const std::string& item);
  // Removes the items, the selection and the text.
  void Clear();
  int ItemCount() const { return static_cast<int>(FItems.size()); }
  const std::string& Items(int index) const { return FItems.at(static_cast<size_t>(index)); }
  // The selected item, or -1.
  int ItemIndex();
  void SetItemIndex(int index);

  TNotifyEvent OnChange;

  void WndProc(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWindowHandle(const TCreateParams& params) override;
  int WindowHeight(int height) const override;

 private:
  TComboBoxStyle FStyle = csDropDown;
  std::vector<std::string> FItems;
  int FItemIndex = -1;
};

// A captioned frame around a group of controls, which are its children; its
// mnemonic focuses the first of them.
class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TComponent* owner);
  bool CanFocus() override { return false; }
  void WndProc(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
};
