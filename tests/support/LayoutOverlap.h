#pragma once
// How a built screen is arranged, element by element, and where it goes
// wrong: a text whose glyphs cross a frame or another text, two frames
// that cut each other (neither holds the other), two pictures drawn over
// one another. What a sprite element shows comes from its layout's source
// (each picture of its current frame, as spritepack painted it); what a
// text field or a list box shows from drawing it alone, line by line. A
// text or frame wholly inside a frame sits there by design.
//
// The layers of one screen are walked bottom to top; each is checked on
// its own. A screen that covers the whole picture is the ground that
// windows (a menu, a dialog) open over; a window over another window must
// neither cut its frames nor cut its texts in two (a text is wholly under
// the upper window's frame or wholly clear of it). A roll of text that
// scrolls through a window passes under the window's edges. A picture
// that clips cut into parts (a gauge's bar over its base, each showing
// its own share of one box) is one picture.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/PlatformFile.h"
#include "support/UITestSupport.h"
#include "tools/spritepack/GeneratedImages.h"
#include "ui/toolkit/button/UIButton.h"
#include "ui/toolkit/button/UIButtonGroup.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/element/UISprite.h"
#include "ui/toolkit/layer/UIActionLayer.h"
#include "ui/toolkit/list/UIListBox.h"
#include "ui/toolkit/sprite/SpriteAnimPlayer.h"
#include "ui/toolkit/sprite/UISpriteSet.h"
#include "ui/toolkit/text/UITextField.h"

namespace layoutcheck {

using Kind = LayoutPicture::Kind;

inline std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The layouts' sources under content/layouts, by the file the game loads
// ("data/ui/X/Y.bin", any case), each expanded once.
class CLayoutSources {
public:
  explicit CLayoutSources(const std::string& sourceDir) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(sourceDir) / "content" / "layouts";
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      if (e.path().extension() != ".txt") continue;
      fs::path bin = fs::relative(e.path(), root);
      bin.replace_extension(".bin");
      mSources[Lower("data/" + bin.generic_string())] = e.path().string();
    }
  }

  // The pictures of a sprite's frame in that file; null when the file or
  // the sprite is not among the sources.
  const std::vector<LayoutPicture>* Frame(const std::string& file, const std::string& sprite, int frame) {
    const GeneratedLayout* layout = Layout(file);
    if (!layout) return nullptr;
    for (const auto& [name, frames] : layout->pictures)
      if (Lower(name) == Lower(sprite))
        return frame >= 0 && static_cast<size_t>(frame) < frames.size() ? &frames[static_cast<size_t>(frame)]
                                                                         : nullptr;
    return nullptr;
  }
  // The same from the one source that has a sprite of that name; null when
  // none or several have one.
  const std::vector<LayoutPicture>* FrameAnywhere(const std::string& sprite, int frame) {
    const std::vector<LayoutPicture>* found = nullptr;
    int sources = 0;
    for (const auto& [file, path] : mSources) {
      const GeneratedLayout* layout = Layout(file);
      if (!layout) continue;
      for (const auto& [name, frames] : layout->pictures)
        if (Lower(name) == Lower(sprite)) {
          ++sources;
          found = Frame(file, sprite, frame);
          break;
        }
    }
    return sources == 1 ? found : nullptr;
  }

private:
  const GeneratedLayout* Layout(const std::string& file) {
    std::string key = Lower(file);
    std::replace(key.begin(), key.end(), '\\', '/');
    auto done = mLayouts.find(key);
    if (done != mLayouts.end()) return done->second.get();
    std::unique_ptr<GeneratedLayout>& made = mLayouts[key];
    auto source = mSources.find(key);
    std::vector<uint8_t> text;
    if (source == mSources.end() || !plat::ReadWholeFile(source->second, text)) return nullptr;
    made = std::make_unique<GeneratedLayout>();
    if (!ExpandGeneratedImages(std::string(text.begin(), text.end()), *made)) made.reset();
    return made.get();
  }

  std::map<std::string, std::string> mSources;
  std::map<std::string, std::unique_ptr<GeneratedLayout>> mLayouts;
};

// One thing a screen shows, in screen pixels, corners inclusive.
struct Shown {
  Kind eKind;
  ImageRect r;
  std::string sWhat;
  int iLayer = 0;
  bool bGround = false;  // of the screen itself rather than a window over it
  int iOrder = 0;        // drawing order over the whole screen
  bool bRim = false;
  bool bOpaque = false;
  bool bScrolls = false;  // moves through a window, under its edges
  int iElement = 0;       // the element that shows it
  bool bCut = false;      // its sprite's clip cuts its frame
  ImageRect rSprite{};    // its sprite's whole frame, before the clip
};

inline bool Intersect(const ImageRect& a, const ImageRect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}
inline bool Inside(const ImageRect& in, const ImageRect& out) {
  return in.left >= out.left && in.right <= out.right && in.top >= out.top && in.bottom <= out.bottom;
}
inline bool SameBox(const ImageRect& a, const ImageRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::string Describe(const ImageRect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

// Collects what the layers of a screen show.
class CScreenWalk {
public:
  CScreenWalk(CLayoutSources& sources, int width, int height)
      : rSources(sources), a(width, height, 16, 0x0000), b(width, height, 16, 0xFFFF) {}

  // A layer's elements; sprites are looked up in its own layout first,
  // then in the extra files (sets the screen loads beside its layout), then
  // in the one source that has their name. ground: the layer is the screen
  // itself rather than a window over it. rolls: the sprites that scroll.
  void AddLayer(CUIActionLayer& layer, const std::string& name, bool ground,
                const std::vector<std::string>& extraLayouts = {}, const std::vector<std::string>& rolls = {}) {
    vRolls.clear();
    for (const std::string& r : rolls) vRolls.push_back(Lower(r));
    vFiles.clear();
    if (CUISpriteSet* set = layer.GetSpriteSet()) vFiles.push_back(set->GetFileName());
    vFiles.insert(vFiles.end(), extraLayouts.begin(), extraLayouts.end());
    sLayer = name;
    ++iLayer;
    bGround = ground;
    if (CUIManager* m = layer.GetUIManager()) Walk(*m, 0, 0);
  }
  // A 3D view drawn over the layer just added (a turning figure).
  void AddView(const ImageRect& r, const std::string& what) {
    ++iElement;
    Add(Shown{Kind::kPicture, r, sLayer + ": " + what, iLayer});
  }

  // Every fault found, one line each. What a later opaque frame wholly
  // covers is not seen and so not held against anything.
  std::vector<std::string> Faults() const {
    std::vector<std::string> out = vUnknown;
    std::vector<bool> hidden(vShown.size(), false);
    for (size_t i = 0; i < vShown.size(); ++i)
      for (const Shown& q : vShown)
        if (q.bOpaque && q.iOrder > vShown[i].iOrder && Inside(vShown[i].r, q.r)) hidden[i] = true;
    for (size_t i = 0; i < vShown.size(); ++i)
      for (size_t j = 0; j < vShown.size(); ++j) {
        const Shown &p = vShown[i], &q = vShown[j];
        if (i == j || hidden[i] || hidden[j] || !Intersect(p.r, q.r)) continue;
        if (p.bCut && q.bCut && p.iElement != q.iElement && SameBox(p.rSprite, q.rSprite)) continue;
        const bool text = p.eKind == Kind::kText, crossing = !Inside(p.r, q.r);
        std::string why;
        if (p.iLayer == q.iLayer) {
          if (text && q.eKind == Kind::kText && i < j) why = "overlaps";
          if (text && q.eKind == Kind::kPanel && crossing && !p.bScrolls) why = "crosses the frame of";
          // A badge of an icon's own is painted on it by design.
          if (text && q.eKind == Kind::kPicture && (p.iElement != q.iElement || crossing)) why = "lies over or under";
          if (p.eKind == Kind::kPanel && q.eKind == Kind::kPanel && p.bRim && q.bRim && i < j && crossing &&
              !Inside(q.r, p.r))
            why = "cuts the frame of";
          if (p.eKind == Kind::kPicture && q.eKind == Kind::kPicture && i < j) why = "is drawn together with";
        } else if (p.iLayer < q.iLayer && !p.bGround && q.eKind == Kind::kPanel && crossing) {
          if (text) why = "is cut in two by the frame of";
          if (p.eKind == Kind::kPanel && p.bRim && q.bRim && !Inside(q.r, p.r)) why = "is cut by the frame of";
        }
        if (!why.empty()) out.push_back(p.sWhat + " " + Describe(p.r) + " " + why + " " + q.sWhat + " " + Describe(q.r));
      }
    return out;
  }
  const std::vector<Shown>& GetShown() const { return vShown; }

private:
  void Walk(CUIManager& m, int dx, int dy) {
    for (int i = 0; i < m.GetCount(); ++i) {
      CUIElement* e = m.GetChild(i);
      if (auto* group = dynamic_cast<CUIButtonGroup*>(e)) {
        if (!group->bFrozen) Walk(*group, dx + (group->bOffsetOn ? group->iDx : 0), dy + (group->bOffsetOn ? group->iDy : 0));
        continue;
      }
      if (auto* inner = dynamic_cast<CUIManager*>(e)) {
        Walk(*inner, dx, dy);
        continue;
      }
      if (e->GetState() == UIElementState::Hidden) continue;
      ++iElement;
      if (auto* field = dynamic_cast<CUITextField*>(e)) {
        AddField(*field, dx, dy);
      } else if (auto* list = dynamic_cast<CUIListBox*>(e)) {
        AddList(*list, dx, dy);
      } else if (auto* button = dynamic_cast<CUIButton*>(e)) {
        button->UpdateFrameForState();
        if (button->pPlayer) button->pPlayer->SetPosition(static_cast<float>(button->iX), static_cast<float>(button->iY));
        AddSprite(button->pPlayer, dx, dy, "button " + std::to_string(e->GetId()));
      } else if (auto* sprite = dynamic_cast<CUISprite*>(e)) {
        AddSprite(sprite->pPlayer, dx, dy, "sprite " + std::to_string(e->GetId()));
      }
    }
  }

  // Kept as far as it lies in the picture.
  void Add(Shown s) {
    s.r = {std::max(s.r.left, 0), std::max(s.r.top, 0), std::min(s.r.right, a.iWidth - 1),
           std::min(s.r.bottom, a.iHeight - 1)};
    if (s.r.right < s.r.left || s.r.bottom < s.r.top) return;
    s.iOrder = static_cast<int>(vShown.size());
    s.bGround = bGround;
    s.iElement = iElement;
    vShown.push_back(std::move(s));
  }

  void AddSprite(CSpriteAnimPlayer* p, int dx, int dy, const std::string& what) {
    if (!p || !p->bVisible || !p->GetCurrentFrame()) return;
    const std::vector<LayoutPicture>* frame = nullptr;
    for (const std::string& file : vFiles)
      if ((frame = rSources.Frame(file, p->GetSpriteName(), p->GetFrameIndex()))) break;
    if (!frame) frame = rSources.FrameAnywhere(p->GetSpriteName(), p->GetFrameIndex());
    const std::string name = what + " \"" + p->GetSpriteName() + "\" frame " + std::to_string(p->GetFrameIndex());
    if (!frame) {
      vUnknown.push_back(sLayer + ": " + name + " is in none of the layouts' sources");
      return;
    }
    const int x = static_cast<int>(p->fX) + dx, y = static_cast<int>(p->fY) + dy;
    ImageRect whole{a.iWidth, a.iHeight, -1, -1};
    for (const LayoutPicture& pic : *frame)
      whole = {std::min(whole.left, pic.rBox.left + x), std::min(whole.top, pic.rBox.top + y),
               std::max(whole.right, pic.rBox.right + x), std::max(whole.bottom, pic.rBox.bottom + y)};
    const ImageRect clip{p->rClip.left + dx, p->rClip.top + dy, p->rClip.right + dx, p->rClip.bottom + dy};
    const bool cut = !Inside(whole, clip);
    for (const LayoutPicture& pic : *frame) {
      ImageRect r{pic.rBox.left + x, pic.rBox.top + y, pic.rBox.right + x, pic.rBox.bottom + y};
      r = {std::max(r.left, p->rClip.left + dx), std::max(r.top, p->rClip.top + dy),
           std::min(r.right, p->rClip.right + dx), std::min(r.bottom, p->rClip.bottom + dy)};
      if (r.right < r.left || r.bottom < r.top) continue;
      const std::string label = pic.eKind == Kind::kText ? "text \"" + pic.sText + "\" of " : std::string();
      Add(Shown{pic.eKind, r, sLayer + ": " + label + name, iLayer, false, 0, pic.bRim, pic.bOpaque,
                std::find(vRolls.begin(), vRolls.end(), Lower(p->GetSpriteName())) != vRolls.end(), 0, cut,
                whole});
    }
  }

  void AddField(CUITextField& f, int dx, int dy) {
    CSpriteAnimPlayer* background = f.pBackground;
    f.pBackground = nullptr;
    const int pitch = std::max(f.iLineHeight, 1);
    const int offset = f.bSmoothScroll ? static_cast<int>(f.fScroll) % pitch : 0;
    AddInk(f, ImageRect{f.iLeft + dx, f.iTop + dy, f.iRight + dx, f.iBottom + dy}, f.iTop - offset + dy, pitch, dx, dy,
           "text field " + std::to_string(f.GetId()));
    f.pBackground = background;
  }

  void AddList(CUIListBox& l, int dx, int dy) {
    CSpriteAnimPlayer* background = l.pBackground;
    const uint8_t highlight = l.bShowHighlight;
    l.pBackground = nullptr;
    l.bShowHighlight = 0;
    AddInk(l, ImageRect{l.iLeft + dx, l.iTop + dy, l.iRight + dx, l.iBottom + dy}, l.iTop + l.iTextOffset + dy,
           std::max(l.iRowHeight, 1), dx, dy, "list " + std::to_string(l.GetId()));
    l.pBackground = background;
    l.bShowHighlight = highlight;
    if (highlight && l.pHighlight && l.GetSelectedIndex() >= 0 && l.GetSelectedIndex() < l.GetRowCount()) {
      l.pHighlight->SetPosition(static_cast<float>(l.iLeft),
                                static_cast<float>((l.GetSelectedIndex() - l.iFirstRow) * l.iRowHeight + l.iTop));
      ++iElement;
      AddSprite(l.pHighlight, dx, dy, "highlight of list " + std::to_string(l.GetId()));
    }
  }

  // The element drawn alone over two fills: its lines are the bands of
  // the line pitch from the first line's top, each as wide as its glyphs.
  void AddInk(CUIElement& e, ImageRect box, int firstTop, int pitch, int dx, int dy, const std::string& what) {
    box = {std::max(box.left, 0), std::max(box.top, 0), std::min(box.right, a.iWidth - 1),
           std::min(box.bottom, a.iHeight - 1)};
    if (box.right < box.left || box.bottom < box.top) return;
    for (int y = box.top; y <= box.bottom; ++y)
      for (int x = box.left; x <= box.right; ++x) {
        a.vPixels[size_t(y) * size_t(a.iWidth) + size_t(x)] = 0x0000;
        b.vPixels[size_t(y) * size_t(b.iWidth) + size_t(x)] = 0xFFFF;
      }
    e.Draw(a.target, dx, dy);
    e.Draw(b.target, dx, dy);
    for (int top = firstTop; top <= box.bottom; top += pitch) {
      ImageRect ink{box.right + 1, box.bottom + 1, -1, -1};
      for (int y = std::max(top, box.top); y < top + pitch && y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x)
          if (a.At(x, y) != 0x0000 || b.At(x, y) != 0xFFFF)
            ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x), std::max(ink.bottom, y)};
      if (ink.right >= 0) Add(Shown{Kind::kText, ink, sLayer + ": " + what, iLayer});
    }
  }

  CLayoutSources& rSources;
  uitest::CPixelBuffer16 a, b;
  std::vector<std::string> vFiles;
  std::vector<std::string> vRolls;
  std::string sLayer;
  int iLayer = 0;
  bool bGround = false;
  int iElement = 0;
  std::vector<Shown> vShown;
  std::vector<std::string> vUnknown;
};

}  // namespace layoutcheck
