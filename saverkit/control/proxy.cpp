#include "saverkit/control/proxy.h"

#include "forms/forms.h"
#include "forms/graphics.h"

#include <exception>

namespace {

// One paint of a window, begun and ended with the object.
class TPaintScope {
 public:
  explicit TPaintScope(HWND window) : FWindow(window) { FDC = BeginPaint(window, &FPaint); }
  ~TPaintScope() { EndPaint(FWindow, &FPaint); }
  TPaintScope(const TPaintScope&) = delete;
  TPaintScope& operator=(const TPaintScope&) = delete;
  HDC DC() const { return FDC; }

 private:
  HWND FWindow;
  PAINTSTRUCT FPaint{};
  HDC FDC = nullptr;
};

HINSTANCE ProgramModule() { return GetModuleHandleA(nullptr); }

// How often a proxy window looks at its host's size: the host, often of
// another program, tells its children nothing when it is resized.
constexpr UINT_PTR kFollowTimer = 1;
constexpr UINT kFollowInterval = 200;

// The proxy window covers its host's client area, and its children (the
// preview form) cover the proxy window, whatever size the host takes.
void FollowHost(HWND proxy) {
  RECT host{}, own{};
  HWND parent = GetParent(proxy);
  if (!parent || !GetClientRect(parent, &host) || !GetClientRect(proxy, &own)) return;
  if (host.right != own.right || host.bottom != own.bottom)
    SetWindowPos(proxy, nullptr, 0, 0, host.right, host.bottom,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

void CoverWithChildren(HWND proxy) {
  RECT own{};
  GetClientRect(proxy, &own);
  for (HWND child = GetWindow(proxy, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    SetWindowPos(child, nullptr, 0, 0, own.right, own.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

TProxy::TProxy(TComponent* owner) : TComponent(owner) {
  WNDCLASSA known{};
  if (GetClassInfoA(ProgramModule(), kProxyClass, &known)) return;
  WNDCLASSA proxyClass{};
  proxyClass.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
  proxyClass.lpfnWndProc = ProxyWndProc;
  proxyClass.hInstance = ProgramModule();
  proxyClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
  proxyClass.lpszClassName = kProxyClass;
  if (!RegisterClassA(&proxyClass))
    MessageBoxA(nullptr, "Failed to register monitor window class", "Error", MB_OK);
}

TProxy::~TProxy() { ChangeParentHwnd(nullptr); }

void TProxy::ChangeParentHwnd(HWND host) {
  if (FProxyWindow) {
    // Cleared first, so that this destruction does not reach PxMessage.
    SetWindowLongPtrA(FProxyWindow, GWLP_USERDATA, 0);
    DestroyWindow(FProxyWindow);
    FProxyWindow = nullptr;
  }
  if (!host || !IsWindow(host)) return;
  RECT client{};
  GetClientRect(host, &client);
  FProxyWindow = CreateWindowExA(0, kProxyClass, "Proxy", WS_CHILD | WS_VISIBLE, 0, 0,
                                 client.right - client.left, client.bottom - client.top, host,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kProxyChildId)),
                                 ProgramModule(), nullptr);
  if (FProxyWindow) {
    SetWindowLongPtrA(FProxyWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetTimer(FProxyWindow, kFollowTimer, kFollowInterval, nullptr);
  }
}

HWND TProxy::GetParentHwnd() const { return FProxyWindow ? GetParent(FProxyWindow) : nullptr; }

void TProxy::PxMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The destroy message is what counts. When the host belongs to another
  // process, Wine takes the proxy window down with only its final message;
  // that one counts too. Whichever comes first clears the user data, so the
  // report is made once.
  if (msg != WM_DESTROY && msg != WM_NCDESTROY) return;
  if (FProxyWindow) SetWindowLongPtrA(FProxyWindow, GWLP_USERDATA, 0);
  if (OnPxDestroy) OnPxDestroy(this, FProxyWindow, msg, wParam, lParam);
  FProxyWindow = nullptr;
}

LRESULT CALLBACK TProxy::ProxyWndProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_TIMER && wparam == kFollowTimer) {
    FollowHost(window);
    return 0;
  }
  if (msg == WM_SIZE) CoverWithChildren(window);
  if (auto* proxy = reinterpret_cast<TProxy*>(GetWindowLongPtrA(window, GWLP_USERDATA))) {
    try {
      proxy->PxMessage(msg, wparam, lparam);
    } catch (const std::exception& error) {
      // Nothing may cross the system's window procedure.
      if (Application) Application->HandleException(error);
    }
  }
  return DefWindowProcA(window, msg, wparam, lparam);
}

LRESULT CALLBACK BlurbWndProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_CREATE: {
      HBITMAP bitmap = LoadBitmapA(ProgramModule(), "SCRBLURB");
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(bitmap));
      break;
    }
    case WM_DESTROY: {
      TOwnedBitmap bitmap(reinterpret_cast<HBITMAP>(SetWindowLongPtrA(window, GWLP_USERDATA, 0)));
      break;
    }
    case WM_PAINT: {
      TPaintScope paint(window);
      auto bitmap = reinterpret_cast<HBITMAP>(GetWindowLongPtrA(window, GWLP_USERDATA));
      BITMAP info{};
      if (bitmap && GetObjectA(bitmap, sizeof info, &info)) {
        TMemoryDC source(paint.DC());
        SelectObject(source.DC(), bitmap);
        BitBlt(paint.DC(), 0, 0, info.bmWidth, info.bmHeight, source.DC(), 0, 0, SRCCOPY);
      }
      break;
    }
    default:
      break;
  }
  return DefWindowProcA(window, msg, wparam, lparam);
}
