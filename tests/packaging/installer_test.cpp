// The saver's Windows Installer package as an administrator meets it: msiexec
// installs, upgrades, repairs and removes it in the test prefix, and the test
// looks at what that leaves: the saver in the system folder (run from there),
// the Programs and Features entry, the Start-menu shortcut, the user's values.
#include "tests/support/rawregistry.h"
#include "tests/support/winsupport.h"

#include <gtest/gtest.h>

#include <msi.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kUpgradeCode = "{C32C0456-65C2-4483-B13C-CE7C0B42DCEE}";
constexpr const char* kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr const char* kDesktopKey = "Control Panel\\Desktop";
constexpr const char* kZantheKey = "Software\\Orvo\\Zanthe";
constexpr DWORD kMsiexecTimeoutMs = 300000;

// The Windows path of a file of the build folder (Wine's drive Z: is the root).
std::string FromUnix(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return "Z:" + path;
}

// The package of the build, the same saver packaged once more (another product
// code, the same version), and a package one patch version up.
std::string Package() { return FromUnix(ZANTHE_MSI); }
std::string RebuiltPackage() { return FromUnix(ZANTHE_REBUILT_MSI); }
std::string NextPackage() { return FromUnix(ZANTHE_NEXT_MSI); }

std::string SystemFolder() {
  char path[MAX_PATH] = {};
  GetSystemDirectoryA(path, MAX_PATH);
  return path;
}

std::string InstalledSaver() { return SystemFolder() + "\\Zanthe.scr"; }
std::string InstalledGallery() { return SystemFolder() + "\\Zanthe gallery\\index.html"; }
std::string InstalledWatcher() { return SystemFolder() + "\\CornerWatch.exe"; }
std::string InstalledLibrary() { return SystemFolder() + "\\Cornerd.dll"; }

constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kRunName = "Zanthe corner watcher";

// The corner watcher of this session, as its window shows it: its process
// id, or 0 when none runs.
DWORD WatcherProcess() {
  HWND window = FindWindowA("Orvo.Zanthe.CornerWatch", nullptr);
  DWORD processId = 0;
  if (window) GetWindowThreadProcessId(window, &processId);
  return processId;
}

bool WatcherRuns() {
  HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, "Local\\Orvo.Zanthe.CornerWatch");
  if (mutex) CloseHandle(mutex);
  return mutex != nullptr || WatcherProcess() != 0;
}

std::string ProcessImage(DWORD processId) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (!process) return {};
  char path[MAX_PATH] = {};
  DWORD length = MAX_PATH;
  QueryFullProcessImageNameA(process, 0, path, &length);
  CloseHandle(process);
  return path;
}

std::string KnownFolder(int csidl) {
  char path[MAX_PATH] = {};
  SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
  return path;
}

// The Start-menu shortcut: in the Start menu of all users, where Windows puts
// it for a per-machine package, or in the installing user's, where Wine's
// installer puts every shortcut. Only one of them may exist.
std::string CommonShortcut() {
  return KnownFolder(CSIDL_COMMON_PROGRAMS) + "\\Zanthe settings.lnk";
}
std::string UserShortcut() { return KnownFolder(CSIDL_PROGRAMS) + "\\Zanthe settings.lnk"; }
std::string Shortcut() { return FileExists(UserShortcut()) ? UserShortcut() : CommonShortcut(); }
bool ShortcutExists() { return FileExists(CommonShortcut()) || FileExists(UserShortcut()); }

// Runs msiexec with the arguments and returns its exit code.
DWORD Msiexec(const std::string& arguments) {
  TChildOptions options;
  options.TimeoutMs = kMsiexecTimeoutMs;
  TChildResult result = RunChild("msiexec.exe " + arguments, options);
  EXPECT_TRUE(result.Started);
  EXPECT_FALSE(result.TimedOut) << "msiexec " << arguments;
  return result.ExitCode;
}

DWORD Install(const std::string& package, const std::string& properties = {}) {
  return Msiexec("/i \"" + package + "\" /qn" + (properties.empty() ? "" : " " + properties));
}

// The product codes of every installed Zanthe package.
std::vector<std::string> InstalledProducts() {
  std::vector<std::string> products;
  char code[39];
  for (DWORD i = 0; MsiEnumRelatedProductsA(kUpgradeCode, 0, i, code) == ERROR_SUCCESS; ++i)
    products.push_back(code);
  return products;
}

std::string ProductInfo(const std::string& product, const char* property) {
  char value[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  if (MsiGetProductInfoA(product.c_str(), property, value, &size) != ERROR_SUCCESS) return {};
  return value;
}

// A value of a key under HKEY_LOCAL_MACHINE, as text (a number in decimal).
std::string MachineValue(const std::string& key, const char* name) {
  HKEY handle;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &handle) !=
      ERROR_SUCCESS)
    return {};
  char data[1024] = {};
  DWORD type = 0, size = sizeof data - 1;
  LONG status =
      RegQueryValueExA(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(handle);
  if (status != ERROR_SUCCESS) return {};
  if (type == REG_DWORD) return std::to_string(*reinterpret_cast<DWORD*>(data));
  return data;
}

// The keys of Programs and Features whose display name is "Zanthe".
std::vector<std::string> ZantheEntries() {
  std::vector<std::string> entries;
  HKEY root;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ | KEY_WOW64_64KEY, &root) !=
      ERROR_SUCCESS)
    return entries;
  char name[256];
  for (DWORD i = 0;; ++i) {
    DWORD length = sizeof name;
    if (RegEnumKeyExA(root, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    std::string key = std::string(kUninstallKey) + "\\" + name;
    if (MachineValue(key, "DisplayName") == "Zanthe") entries.push_back(key);
  }
  RegCloseKey(root);
  return entries;
}

// The binary file version of a module's version resource, as "a.b.c.d".
std::string FileVersion(const std::string& path) {
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  if (size == 0) return {};
  std::vector<char> data(size);
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!GetFileVersionInfoA(path.c_str(), 0, size, data.data()) ||
      !VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length) || !fixed)
    return {};
  char text[64];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", unsigned{HIWORD(fixed->dwFileVersionMS)},
                unsigned{LOWORD(fixed->dwFileVersionMS)}, unsigned{HIWORD(fixed->dwFileVersionLS)},
                unsigned{LOWORD(fixed->dwFileVersionLS)});
  return text;
}

// Owners of a kernel handle and of a COM interface pointer.
struct TCloseHandle {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using THandle = std::unique_ptr<void, TCloseHandle>;

struct TReleaseInterface {
  void operator()(IUnknown* object) const { object->Release(); }
};
template <class T>
using TInterface = std::unique_ptr<T, TReleaseInterface>;

// Where a shortcut points and with what arguments.
struct TShortcutTarget {
  std::string Path;
  std::string Arguments;
};

TShortcutTarget ReadShortcut(const std::string& file) {
  TShortcutTarget target;
  IShellLinkA* created = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(&created))))
    return target;
  TInterface<IShellLinkA> link(created);
  IPersistFile* queried = nullptr;
  if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&queried))))
    return target;
  TInterface<IPersistFile> persist(queried);
  std::wstring wide(file.begin(), file.end());
  if (FAILED(persist->Load(wide.c_str(), STGM_READ))) return target;
  char text[MAX_PATH] = {};
  link->GetPath(text, MAX_PATH, nullptr, 0);
  target.Path = text;
  link->GetArguments(text, MAX_PATH);
  target.Arguments = text;
  return target;
}

int CountWhite(const RECT& area) {
  std::vector<std::uint32_t> pixels =
      DcPixels(nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top);
  return static_cast<int>(std::count(pixels.begin(), pixels.end(), 0xFFFFFFu));
}

// Each test starts and ends with no Zanthe package installed, whatever an
// earlier run left behind, and puts back the user's values it touches.
class Installer : public ::testing::Test {
 protected:
  // The test prefix holds a stand-in Cornerd.dll for the framework's tests:
  // it is kept aside while the packages install and remove the real one.
  static void SetUpTestSuite() {
    CoInitialize(nullptr);
    if (FileExists(InstalledLibrary()))
      MoveFileExA(InstalledLibrary().c_str(), KeptLibrary().c_str(), MOVEFILE_REPLACE_EXISTING);
  }
  static void TearDownTestSuite() {
    if (FileExists(KeptLibrary()))
      MoveFileExA(KeptLibrary().c_str(), InstalledLibrary().c_str(), MOVEFILE_REPLACE_EXISTING);
    CoUninitialize();
  }
  static std::string KeptLibrary() { return InstalledLibrary() + ".kept"; }

  void SetUp() override { RemoveAll(); }
  void TearDown() override { RemoveAll(); }

  static void RemoveAll() {
    for (const std::string& product : InstalledProducts())
      EXPECT_EQ(Msiexec("/x " + product + " /qn"), 0u) << product;
    ASSERT_TRUE(InstalledProducts().empty());
  }

  // Checks that exactly one Zanthe is installed, at this version, and
  // returns its product code.
  static std::string OnlyProduct(const std::string& version) {
    std::vector<std::string> products = InstalledProducts();
    EXPECT_EQ(products.size(), 1u);
    EXPECT_EQ(ZantheEntries().size(), 1u);
    if (products.empty()) return {};
    EXPECT_EQ(ProductInfo(products[0], INSTALLPROPERTY_VERSIONSTRING), version);
    return products[0];
  }

  TBorrowedKey FDesktop{kDesktopKey};
  TBorrowedKey FZanthe{kZantheKey};
};

TEST_F(Installer, PutsTheSaverIntoTheSystemFolderWithAnEntryAndAShortcut) {
  FDesktop.Set("SCRNSAVE.EXE", REG_SZ, std::string("C:\\windows\\system32\\other.scr") + '\0');
  ASSERT_EQ(Install(Package()), 0u);

  ASSERT_TRUE(FileExists(InstalledSaver()));
  EXPECT_EQ(ReadWholeFile(InstalledSaver()), ReadWholeFile(BesideSelf("Zanthe.scr")));
  // The version the package gives is the one in the saver's version resource.
  EXPECT_EQ(FileVersion(InstalledSaver()), std::string(ZANTHE_VERSION) + ".0");
  // The proof gallery beside it, where the settings' link looks for it.
  ASSERT_TRUE(FileExists(InstalledGallery()));
  EXPECT_EQ(ReadWholeFile(InstalledGallery()),
            ReadWholeFile(FromUnix(ZANTHE_GALLERY) + "\\index.html"));

  std::string product = OnlyProduct(ZANTHE_VERSION);
  std::string entry = std::string(kUninstallKey) + "\\" + product;
  EXPECT_EQ(MachineValue(entry, "DisplayName"), "Zanthe");
  EXPECT_EQ(MachineValue(entry, "DisplayVersion"), ZANTHE_VERSION);
  EXPECT_EQ(MachineValue(entry, "Publisher"), "Orvo");
  // The size in kilobytes, rounded up, that the package states (Wine's
  // installer keeps it as "Size"; it leaves "EstimatedSize" at 0).
  // The package's files count: the saver, the hot corners and the gallery.
  DWORD bytes = 0;
  for (const std::string& file : {InstalledSaver(), InstalledWatcher(), InstalledLibrary()}) {
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    ASSERT_TRUE(GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &attributes)) << file;
    bytes += attributes.nFileSizeLow;
  }
  WIN32_FIND_DATAA found{};
  std::string gallery = SystemFolder() + "\\Zanthe gallery\\";
  HANDLE search = FindFirstFileA((gallery + "*").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) bytes += found.nFileSizeLow;
  } while (FindNextFileA(search, &found));
  FindClose(search);
  EXPECT_EQ(MachineValue(entry, "Size"), std::to_string((bytes + 1023) / 1024));
  // The icon of the entry is kept by Windows Installer for as long as the
  // product is installed.
  std::string icon = ProductInfo(product, INSTALLPROPERTY_PRODUCTICON);
  EXPECT_TRUE(FileExists(icon)) << icon;

  ASSERT_TRUE(ShortcutExists());
  EXPECT_FALSE(FileExists(CommonShortcut()) && FileExists(UserShortcut()));
  TShortcutTarget target = ReadShortcut(Shortcut());
  EXPECT_EQ(lstrcmpiA(target.Path.c_str(), InstalledSaver().c_str()), 0) << target.Path;
  EXPECT_EQ(target.Arguments, "/c");

  // Without SETSAVER the user's screen saver stays as it was.
  EXPECT_EQ(FDesktop.Get("SCRNSAVE.EXE")->Data,
            std::string("C:\\windows\\system32\\other.scr") + '\0');
}

TEST_F(Installer, RunsFromTheSystemFolderAsSaverAndThroughTheSettingsShortcut) {
  ASSERT_EQ(Install(Package()), 0u);
  FZanthe.Set("SaverSpeed", REG_DWORD, DwordBytes(1));

  {
    TChildProcess saver("\"" + InstalledSaver() + "\" /s");
    ASSERT_TRUE(saver.Started());
    HWND window = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] { return (window = FindProcessWindow(saver.ProcessId(), "TSaverForm")) != nullptr; },
        60000));
    // Cards: white on the black screen.
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    EXPECT_TRUE(PumpUntil([&] { return CountWhite(screen) > 2000; }, 60000));
    PostMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_TRUE(saver.WaitForExit(60000));
  }

  // The Start-menu shortcut opens the settings, as a click on it does.
  SHELLEXECUTEINFOA open{};
  open.cbSize = sizeof open;
  std::string shortcut = Shortcut();
  open.lpFile = shortcut.c_str();
  open.nShow = SW_SHOWNORMAL;
  ASSERT_TRUE(ShellExecuteExA(&open));
  HWND dialog = nullptr;
  EXPECT_TRUE(
      PumpUntil([&] { return (dialog = FindWindowA("TConfigForm", nullptr)) != nullptr; }, 60000));
  if (dialog) {
    DWORD processId = 0;
    GetWindowThreadProcessId(dialog, &processId);
    THandle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, processId));
    ASSERT_TRUE(process);
    char path[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    QueryFullProcessImageNameA(process.get(), 0, path, &length);
    EXPECT_EQ(lstrcmpiA(path, InstalledSaver().c_str()), 0) << path;
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.get(), 60000), WAIT_OBJECT_0);
  }
}

TEST_F(Installer, TheHotCornersComeWithTheSaverAndGoWithIt) {
  ASSERT_EQ(Install(Package()), 0u);
  // The library beside the saver, where the framework looks for it, and the
  // watcher it asks about.
  EXPECT_EQ(ReadWholeFile(InstalledLibrary()), ReadWholeFile(BesideSelf("Cornerd.dll")));
  EXPECT_EQ(ReadWholeFile(InstalledWatcher()), ReadWholeFile(BesideSelf("CornerWatch.exe")));
  EXPECT_EQ(FileVersion(InstalledWatcher()), std::string(ZANTHE_VERSION) + ".0");
  EXPECT_EQ(FileVersion(InstalledLibrary()), std::string(ZANTHE_VERSION) + ".0");
  // It starts at every user's logon, and at the end of the install.
  EXPECT_EQ(MachineValue(kRunKey, kRunName), "\"" + InstalledWatcher() + "\"");
  ASSERT_TRUE(PumpUntil([] { return WatcherProcess() != 0; }, 60000)) << "no watcher runs";
  DWORD first = WatcherProcess();
  EXPECT_EQ(lstrcmpiA(ProcessImage(first).c_str(), InstalledWatcher().c_str()), 0)
      << ProcessImage(first);

  // An upgrade stops the running watcher, replaces it and starts the new one.
  ASSERT_EQ(Install(NextPackage()), 0u);
  OnlyProduct(ZANTHE_NEXT_VERSION);
  ASSERT_TRUE(PumpUntil([&] { return WatcherProcess() != 0 && WatcherProcess() != first; }, 60000))
      << "the watcher of the older package still runs, or none";
  EXPECT_TRUE(FileExists(InstalledWatcher()));
  EXPECT_TRUE(FileExists(InstalledLibrary()));

  // Removal stops it and leaves no file, entry or process.
  for (const std::string& product : InstalledProducts())
    ASSERT_EQ(Msiexec("/x " + product + " /qn"), 0u);
  EXPECT_TRUE(PumpUntil([] { return !WatcherRuns(); }, 60000)) << "the watcher still runs";
  EXPECT_FALSE(FileExists(InstalledWatcher()));
  EXPECT_FALSE(FileExists(InstalledLibrary()));
  EXPECT_EQ(MachineValue(kRunKey, kRunName), "");
}

TEST_F(Installer, AHigherVersionReplacesTheInstalledOne) {
  ASSERT_EQ(Install(Package()), 0u);
  std::string older = OnlyProduct(ZANTHE_VERSION);

  ASSERT_EQ(Install(NextPackage()), 0u);
  std::string newer = OnlyProduct(ZANTHE_NEXT_VERSION);
  EXPECT_NE(newer, older);
  EXPECT_EQ(ReadWholeFile(InstalledSaver()), ReadWholeFile(BesideSelf("ZantheNext.scr")));
  EXPECT_EQ(FileVersion(InstalledSaver()), std::string(ZANTHE_NEXT_VERSION) + ".0");
  EXPECT_TRUE(ShortcutExists());

  // The older package does not go over the newer one.
  EXPECT_NE(Install(Package()), 0u);
  OnlyProduct(ZANTHE_NEXT_VERSION);
  EXPECT_EQ(FileVersion(InstalledSaver()), std::string(ZANTHE_NEXT_VERSION) + ".0");
}

TEST_F(Installer, TheSameVersionAgainRepairs) {
  ASSERT_EQ(Install(Package()), 0u);
  std::string product = OnlyProduct(ZANTHE_VERSION);
  ASSERT_TRUE(DeleteFileA(InstalledSaver().c_str()));
  ASSERT_TRUE(DeleteFileA(Shortcut().c_str()));

  // The same package again.
  ASSERT_EQ(Install(Package()), 0u);
  EXPECT_EQ(OnlyProduct(ZANTHE_VERSION), product);
  EXPECT_EQ(ReadWholeFile(InstalledSaver()), ReadWholeFile(BesideSelf("Zanthe.scr")));
  EXPECT_TRUE(ShortcutExists());

  // Another package of the same version replaces the installed one.
  ASSERT_TRUE(DeleteFileA(InstalledSaver().c_str()));
  ASSERT_EQ(Install(RebuiltPackage()), 0u);
  EXPECT_NE(OnlyProduct(ZANTHE_VERSION), product);
  EXPECT_EQ(ReadWholeFile(InstalledSaver()), ReadWholeFile(BesideSelf("Zanthe.scr")));
  EXPECT_TRUE(ShortcutExists());
}

TEST_F(Installer, SetSaverMakesItTheUsersScreenSaverUntilItIsRemoved) {
  FDesktop.Set("SCRNSAVE.EXE", REG_SZ, std::string("C:\\windows\\system32\\other.scr") + '\0');
  FDesktop.Set("ScreenSaveActive", REG_SZ, std::string("0") + '\0');

  ASSERT_EQ(Install(Package(), "SETSAVER=1"), 0u);
  std::optional<TRawValue> saver = FDesktop.Get("SCRNSAVE.EXE");
  ASSERT_TRUE(saver.has_value());
  EXPECT_EQ(lstrcmpiA(saver->Data.c_str(), InstalledSaver().c_str()), 0) << saver->Data;
  std::optional<TRawValue> active = FDesktop.Get("ScreenSaveActive");
  ASSERT_TRUE(active.has_value());
  EXPECT_EQ(active->Data, std::string("1") + '\0');

  // An upgrade that does not ask for SETSAVER leaves the choice alone. (Wine's
  // installer keeps these values even when their component is not permanent;
  // tests/packaging/release_test checks that it is.)
  ASSERT_EQ(Install(NextPackage()), 0u);
  EXPECT_EQ(FDesktop.Get("SCRNSAVE.EXE"), saver);
  EXPECT_EQ(FDesktop.Get("ScreenSaveActive"), active);
  // Removing the package leaves no screen saver that names a missing file:
  // the user has none, as after choosing "(None)". The name is compared
  // without regard to case, as Windows compares file names.
  std::string shouted = saver->Data;
  CharUpperBuffA(shouted.data(), static_cast<DWORD>(shouted.size()));
  FDesktop.Set("SCRNSAVE.EXE", REG_SZ, shouted);
  for (const std::string& product : InstalledProducts())
    ASSERT_EQ(Msiexec("/x " + product + " /qn"), 0u);
  EXPECT_EQ(FDesktop.Get("SCRNSAVE.EXE"), std::nullopt);
  EXPECT_EQ(FDesktop.Get("ScreenSaveActive"), (TRawValue{REG_SZ, std::string("0") + '\0'}));
}

TEST_F(Installer, UninstallLeavesAnotherSaverChosenSince) {
  ASSERT_EQ(Install(Package(), "SETSAVER=1"), 0u);
  // The user has chosen another saver since.
  const TRawValue other{REG_SZ, std::string("C:\\windows\\system32\\other.scr") + '\0'};
  FDesktop.Set("SCRNSAVE.EXE", other.Type, other.Data);
  std::optional<TRawValue> active = FDesktop.Get("ScreenSaveActive");
  EXPECT_EQ(Msiexec("/x \"" + Package() + "\" /qn"), 0u);
  EXPECT_TRUE(InstalledProducts().empty());
  EXPECT_EQ(FDesktop.Get("SCRNSAVE.EXE"), other);
  EXPECT_EQ(FDesktop.Get("ScreenSaveActive"), active);
}

TEST_F(Installer, UninstallRemovesWhatItInstalledAndKeepsTheUsersSettings) {
  FZanthe.Set("SaverSpeed", REG_DWORD, DwordBytes(3));
  ASSERT_EQ(Install(Package()), 0u);
  std::string product = OnlyProduct(ZANTHE_VERSION);
  std::string icon = ProductInfo(product, INSTALLPROPERTY_PRODUCTICON);
  // The copy of the package that Windows Installer keeps for repairs.
  std::string cached = ProductInfo(product, INSTALLPROPERTY_LOCALPACKAGE);
  ASSERT_TRUE(FileExists(cached)) << cached;

  EXPECT_EQ(Msiexec("/x \"" + Package() + "\" /qn"), 0u);
  EXPECT_TRUE(InstalledProducts().empty());
  EXPECT_TRUE(ZantheEntries().empty());
  EXPECT_FALSE(FileExists(InstalledSaver()));
  EXPECT_FALSE(FileExists(InstalledGallery()));
  EXPECT_FALSE(FileExists(InstalledWatcher()));
  EXPECT_FALSE(FileExists(InstalledLibrary()));
  EXPECT_FALSE(WatcherRuns());
  EXPECT_FALSE(ShortcutExists());
  EXPECT_FALSE(icon.empty());
  EXPECT_FALSE(FileExists(icon)) << icon;
  EXPECT_FALSE(FileExists(cached)) << cached;
  std::optional<TRawValue> speed = FZanthe.Get("SaverSpeed");
  ASSERT_TRUE(speed.has_value());
  EXPECT_EQ(speed->Data, DwordBytes(3));
}

}  // namespace
