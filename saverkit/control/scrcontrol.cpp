#include "saverkit/control/scrcontrol.h"

#include "forms/forms.h"

#include <cstdio>
#include <vector>

TScrControl::TScrControl(TComponent* owner) : TComponent(owner) {
  if (CurrentScrControl && !Designing()) {
    auto ownerName = [](const TComponent* component) {
      return component->Owner() ? component->Owner()->Name() : std::string();
    };
    std::string text = "This is " + Name() + " on " + ownerName(this) + "; other is " +
                       CurrentScrControl->Name() + " on " + ownerName(CurrentScrControl);
    Application->MessageBox("Duplicate ScrControl objects found", "Program error", MB_OK);
    Application->MessageBox(text, "err", MB_OK);
  }
  if (!Designing() && Application)
    Application->ShowMainForm = false;
  CurrentScrControl = this;
  TScrMode mode;
  HWND window;
  if (ParseCommandLine(mode, window))
    CurrentScrMode = mode;
}

TScrControl::~TScrControl() {
  // The current controller never outlives the controller itself.
  if (CurrentScrControl == this)
    CurrentScrControl = nullptr;
}

void TScrControl::Loaded() {
  TComponent::Loaded();
  SetupDebugging();
}

void TScrControl::SetupDebugging() {
  if (Designing())
    return;
  const char* commandLine = GetCommandLineA();
  bool fresh = true;
  const char* p = commandLine;
  bool examine = true;
  if (*p == '"') {
    while (*++p && *p != '"') {
    }
    if (*p)
      ++p;
    else
      examine = false;
  } else {
    while (*p && *p != ' ')
      ++p;
  }
  if (examine) {
    while (*p == ' ')
      ++p;
    if (*p == '-')
      ++p;
    if (*p == '/')
      ++p;
    // Previews append to the log of the run that started them.
    if (*p == 'p' || *p == 'P' || *p == 'l' || *p == 'L')
      fresh = false;
  }
  ScrSetupDebug(LogFile, TraceLevel, fresh, IsDebug);

  std::vector<char> line(512);
  std::snprintf(line.data(), line.size(), "****** NEW RUN STARTED **** %s", commandLine);
  ScrDebug(tlMsg, line.data());
}
