// The names by which the corner watcher and the hot-corner library find each
// other within one session: they carry no data. The mutex lives as long as
// the session's watcher and is how the library knows that it runs; setting
// the event (auto-reset) makes the watcher read its settings again; the
// watcher's hidden window, of this class, takes WM_CLOSE to end it.
#pragma once

// The session namespace ("Local\"): each interactive session has a watcher
// of its own, and the library asks about the caller's session only.
constexpr const wchar_t* kWatcherMutex = L"Local\\Orvo.Zanthe.CornerWatch";
constexpr const wchar_t* kSettingsEvent = L"Local\\Orvo.Zanthe.CornerWatch.SettingsChanged";
constexpr const wchar_t* kWatcherClass = L"Orvo.Zanthe.CornerWatch";
// The watcher's file, beside the library in the system folder.
constexpr const wchar_t* kWatcherFile = L"CornerWatch.exe";
