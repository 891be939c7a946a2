// A screen saver for the corner tests that only counts its starts: each run
// adds one to "Starts" and keeps its command line in "Command Line" under
// HKEY_CURRENT_USER\Software\Orvo\Zanthe Tests\Count Saver, then ends.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Orvo\\Zanthe Tests\\Count Saver", 0, nullptr, 0,
                      KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return 1;
  DWORD starts = 0, size = sizeof starts;
  RegQueryValueExA(key, "Starts", nullptr, nullptr, reinterpret_cast<BYTE*>(&starts), &size);
  ++starts;
  const char* commandLine = GetCommandLineA();
  RegSetValueExA(key, "Command Line", 0, REG_SZ, reinterpret_cast<const BYTE*>(commandLine),
                 lstrlenA(commandLine) + 1);
  RegSetValueExA(key, "Starts", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&starts),
                 sizeof starts);
  RegCloseKey(key);
  return 0;
}
