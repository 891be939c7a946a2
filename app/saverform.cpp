#include "app/saverform.h"

#include "app/eqpanel.h"
#include "app/proofresource.h"
#include "proof/glyph.h"
#include "render/gdi/gdi_canvas.h"
#include "saverkit/control/scrcontrol.h"
#include "saverkit/settings/scrregistry.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {

// Bitmaps kept for later cards beyond those playing: enough for every card
// of a run at the fastest speed to find one of its size.
constexpr size_t kSpareBitmaps = 12;

HBITMAP NewPicture(HDC dc, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = std::max(width, 1);
  info.bmiHeader.biHeight = -std::max(height, 1);  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  return CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

}  // namespace

// ---- TCardPictures ----

TCardPictures::TCardPictures() {
  FDrawDC = CreateCompatibleDC(nullptr);
  FCopyDC = CreateCompatibleDC(nullptr);
  // Each DC starts with the system's stock bitmap, which may be in any
  // number of DCs at once: a picture is selected only while it is used.
  FDrawOriginal = GetCurrentObject(FDrawDC, OBJ_BITMAP);
  FCopyOriginal = GetCurrentObject(FCopyDC, OBJ_BITMAP);
  FCanvas = std::make_unique<TGdiCanvas>(FDrawDC);
}

TCardPictures::~TCardPictures() {
  FCanvas.reset();
  SelectObject(FDrawDC, FDrawOriginal);
  SelectObject(FCopyDC, FCopyOriginal);
  for (const TSpare& spare : FSpares) DeleteObject(spare.Bitmap);
  DeleteDC(FDrawDC);
  DeleteDC(FCopyDC);
}

HBITMAP TCardPictures::Take(int width, int height) {
  auto kept = std::find_if(FSpares.begin(), FSpares.end(), [&](const TSpare& spare) {
    return spare.Width == width && spare.Height == height;
  });
  if (kept == FSpares.end()) {
    ++FMade;
    return NewPicture(FDrawDC, width, height);
  }
  HBITMAP bitmap = kept->Bitmap;
  FSpares.erase(kept);
  return bitmap;
}

void TCardPictures::Give(HBITMAP bitmap, int width, int height) {
  FSpares.push_back(TSpare{bitmap, width, height});
  // The oldest go first: after a display change they have the old sizes.
  if (FSpares.size() > kSpareBitmaps) {
    DeleteObject(FSpares.front().Bitmap);
    FSpares.erase(FSpares.begin());
  }
}

bool TCardPictures::Draw(HBITMAP picture, TPlaybackCard* card) {
  SelectObject(FDrawDC, picture);
  bool drawn = card->PaintPicture(FCanvas.get());
  SelectObject(FDrawDC, FDrawOriginal);
  return drawn;
}

void TCardPictures::Copy(HDC target, const TRect& rect, HBITMAP picture, int x, int y) {
  SelectObject(FCopyDC, picture);
  BitBlt(target, rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top, FCopyDC, x, y,
         SRCCOPY);
  SelectObject(FCopyDC, FCopyOriginal);
}

// ---- TResourceProofs ----

int32_t TResourceProofs::Count() {
  int32_t n = 1;
  while (FindResourceA(nullptr, MAKEINTRESOURCEA(n + 1), RT_RCDATA)) ++n;
  return n;
}

TProof* TResourceProofs::Load(int32_t number) { return LoadProofResource(number); }

// ---- TSaverForm ----

TSaverForm::TSaverForm(TComponent* owner) : TScrForm(owner) {
  LoadDescription(this, [this] {
    SetName("SaverForm");
    SetCaption("SaverForm");
    SetColor(clBlack);
    SetBounds(109, 490, 397, 356);
    Timer = new TTimer(this);
    Timer->SetName("Timer");
    Timer->SetInterval(100);
    Timer->OnTimer = [this](TObject* sender) { TimerTimer(sender); };
    PanelTimer = new TTimer(this);
    PanelTimer->SetName("PanelTimer");
    PanelTimer->OnTimer = [this](TObject* sender) { PanelTimerTimer(sender); };
  });
  Clock = [this] { return TickSource ? TickSource() : GetTickCount(); };
  Random = [] { return std::rand(); };
  Proofs = &FProofs;
  NewCard = [this] { return new TEqPanel(this); };
  // One area until the form knows what it covers; a wait of no length: the
  // first launch tick launches at once.
  Areas[0].LaunchWait.Begin(Now(), 0);
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  Purpose = smSaver;
  InitGlyphTexts();

  int32_t speed = TScrRegistry(kSettingsKey).ScrReadInteger(kSpeedValue, 2);
  SetSpeed(speed);
  PanelTimer->SetInterval(static_cast<UINT>(TickInterval));
}

TSaverForm::~TSaverForm() {
  // The panels give their bitmaps back to the form: they go first.
  EndAllCards();
  FreeGlyphTexts();
}

namespace {

BOOL CALLBACK CollectMonitor(HMONITOR, HDC, LPRECT rect, LPARAM data) {
  reinterpret_cast<std::vector<RECT>*>(data)->push_back(*rect);
  return TRUE;
}

TRect ToRect(const RECT& r) { return TRect{r.left, r.top, r.right, r.bottom}; }

}  // namespace

bool TSaverForm::CoversScreens() const {
  return FRunMode == smSFull && CurrentScrControl && !CurrentScrControl->IsDebug;
}

std::vector<RECT> TSaverForm::MonitorRects() const {
  std::vector<RECT> monitors;
  if (MonitorSource)
    monitors = MonitorSource();
  else if (CoversScreens())
    EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

void TSaverForm::LayOutAreas() {
  FLayoutChanged = false;
  RECT client = ClientRect();
  SetSurface(client.right - client.left, client.bottom - client.top);
  std::vector<TRect> bounds;
  if (HandleAllocated()) {
    POINT origin{0, 0};
    ClientToScreen(Handle(), &origin);
    for (RECT monitor : MonitorRects()) {
      OffsetRect(&monitor, -origin.x, -origin.y);
      RECT inside;
      if (IntersectRect(&inside, &monitor, &client)) bounds.push_back(ToRect(inside));
    }
  }
  // Covering no monitor, the form plays as one area over its client area,
  // whose size is read again at every launch.
  if (bounds.empty()) {
    if (Areas.size() == 1) {
      ResizeArea(0, ToRect(client));
      return;
    }
    bounds.push_back(ToRect(client));
  }
  SetAreas(bounds);
}

void TSaverForm::CreateParams(TCreateParams& params) {
  TScrForm::CreateParams(params);
  params.WindowClassStyle |= CS_OWNDC;
}

void TSaverForm::CheckAreas() {
  if (FLayoutChanged || (!MonitorSource && !CoversScreens())) LayOutAreas();
}

bool TSaverForm::SurfaceReady() {
  if (!HandleAllocated()) return false;
  RECT client = ClientRect();
  int width = client.right - client.left, height = client.bottom - client.top;
  if (width <= 0 || height <= 0) return false;
  if (!FSurfacePicture || FSurfacePicture->Width() != width ||
      FSurfacePicture->Height() != height) {
    FSurfacePicture.reset();
    auto picture = std::make_unique<TGdiBitmap>(width, height);
    if (!picture->Ok()) return false;
    PatBlt(picture->Handle(), 0, 0, width, height, BLACKNESS);
    FSurfacePicture = std::move(picture);
    // A new picture: everything on it is to be painted.
    SetSurface(width, height);
    Changed(Surface());
  }
  return true;
}

void TSaverForm::Compose(const TRect& rect) {
  HDC dc = FSurfacePicture->Handle();
  PatBlt(dc, rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top, BLACKNESS);
  // From the bottom up: newer cards lie over older ones.
  for (TPlaybackCard* card : PaintOrder()) {
    if (!card->Visible) continue;
    TRect part = RectIntersection(card->Bounds, rect);
    if (RectEmpty(part)) continue;
    auto* panel = static_cast<TEqPanel*>(card);
    panel->Paint();
    if (!panel->Painted()) continue;
    FPictures.Copy(dc, part, panel->Picture(), part.Left - card->Bounds.Left,
                   part.Top - card->Bounds.Top);
  }
}

std::vector<TRect> TSaverForm::ComposeChanges() {
  if (!SurfaceReady()) return {};
  std::vector<TRect> changes = TakeChanges();
  for (const TRect& rect : changes) Compose(rect);
  return changes;
}

void TSaverForm::PaintChanges() {
  std::vector<TRect> changes = ComposeChanges();
  if (changes.empty()) return;
  // Straight to the window, each rectangle alone: no paint message, and
  // nothing copied between rectangles far apart.
  HDC dc = GetDC(Handle());
  for (const TRect& r : changes)
    BitBlt(dc, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, FSurfacePicture->Handle(), r.Left,
           r.Top, SRCCOPY);
  ReleaseDC(Handle(), dc);
}

void TSaverForm::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_DISPLAYCHANGE:
      // Monitors came, went or changed size: the full-screen form covers the
      // new desktop, and its areas follow at the next launch tick.
      if (CoversScreens())
        SetBounds(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                  GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
      FLayoutChanged = true;
      break;
    case WM_ERASEBKGND:
      // The picture covers the whole client area: erasing first would flicker.
      message.Result = 1;
      return;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(Handle(), &paint);
      // Changes not yet shown are painted now and shown by the next paint.
      for (const TRect& rect : ComposeChanges()) {
        RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
        InvalidateRect(Handle(), &r, FALSE);
      }
      if (FSurfacePicture) {
        const RECT& r = paint.rcPaint;
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, FSurfacePicture->Handle(),
               r.left, r.top, SRCCOPY);
      } else {
        FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      }
      EndPaint(Handle(), &paint);
      message.Result = 0;
      return;
    }
  }
  TScrForm::WndProc(message);
}

void TSaverForm::TimerTimer(TObject*) {
  LaunchTick();
  PaintChanges();
}

void TSaverForm::PanelTimerTimer(TObject*) {
  PlaybackTick();
  PaintChanges();
}
