// The text form of a mesh description: one statement a line.
//   mesh NAME                      frames N
//   v X Y Z                        (all of frame 0, then frame 1, ...)
//   uv U V
//   texture NAME [W H] [AARRGGBB]  (one colour)
//   f A B C [t=T] [uv=I,J,K] [c=AARRGGBB,AARRGGBB,AARRGGBB] [s=MASK]
//   marker TEXT X Y Z              (text marker, e.g. string,circle)
//   attr TYPE X Y Z [data=HEX] [text=TEXT] [frames] [bone=N]
//   box X0 Y0 Z0 X1 Y1 Z1
//   clip NAME TYPE MODE START COUNT RATE LENGTH ID
//   bone NAME PARENT X Y Z [id=N]  weight VERTEX BONE W
//   track NAME [id=N] [frametime=F]
//   key pos|rot|mat|scalar T VALUES...   (adds to the last track)
//   facenormals|facegroups|smoothing on|off
//   child NAME ATTRIBUTE ... end
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "scene/mesh/MeshWriter.h"

namespace {

// Takes two digits at a time, so "0a1f" appends 0x0a and then 0x1f, and an odd number of digits is
// refused. Bytes are appended to out as they are read: a bad digit further on leaves the earlier
// ones there. An empty string succeeds and adds nothing.
bool ParseHex(const std::string& s, std::vector<uint8_t>& out) {
  if (s.size() % 2) return false;
  for (size_t i = 0; i < s.size(); i += 2) {
    char* end = nullptr;
    std::string byte = s.substr(i, 2);
    unsigned long v = std::strtoul(byte.c_str(), &end, 16);
    if (*end) return false;
    out.push_back(uint8_t(v));
  }
  return true;
}

// The value is read in a wider type so that one past 32 bits can be seen and refused: "4294967296"
// fails instead of becoming 0. Trailing characters fail too, and out keeps its old value on any
// failure.
bool ParseU32(const std::string& s, uint32_t& out, int base = 10) {
  if (s.empty()) return false;
  char* end = nullptr;
  unsigned long long v = std::strtoull(s.c_str(), &end, base);
  if (*end || v > 0xffffffffull) return false;
  out = uint32_t(v);
  return true;
}

// State shared by all levels of nesting. A child block reads from the same stream as its parent,
// so line counts through the whole text and error messages inside a child still give the right
// line.
struct Parser {
  std::istringstream in;
  int line = 0;
  std::string error;

  // Returns false in every case, so that a statement can record its message and leave Block in one
  // return.
  bool Fail(const std::string& why) {
    error = "line " + std::to_string(line) + ": " + why;
    return false;
  }

  // Reads statements into d until the input ends or, in a child, until "end". Most indices are not
  // compared with the lists they refer to here; FillMesh does that once everything is known, so
  // faces may come before their vertices and weights before their bones.
  bool Block(MeshDescription& d, bool nested) {
    std::string text;
    while (std::getline(in, text)) {
      ++line;
      // The cut is made before the line is split into words, so a '#' cannot be part of a name or
      // a value.
      size_t hash = text.find('#');
      if (hash != std::string::npos) text.resize(hash);
      std::istringstream ls(text);
      std::string op;
      if (!(ls >> op)) continue;
      std::vector<std::string> opts;
      // Collects the words left after the fixed values. It must run before opt or flag, which look
      // only in opts and not in the stream.
      auto rest = [&]() {
        std::string w;
        while (ls >> w) opts.push_back(w);
      };
      // The "=" is part of the compared prefix, so the key "t" does not match "text=abc". The
      // first match wins, and value is left alone when the key is absent.
      auto opt = [&](const char* key, std::string& value) {
        std::string k = std::string(key) + "=";
        for (const std::string& o : opts)
          if (o.compare(0, k.size(), k) == 0) {
            value = o.substr(k.size());
            return true;
          }
        return false;
      };
      auto flag = [&](const char* key) {
        for (const std::string& o : opts)
          if (o == key) return true;
        return false;
      };
      if (op == "end") {
        if (!nested) return Fail("'end' outside a child");
        return true;
      } else if (op == "mesh") {
        if (!(ls >> d.sName)) return Fail("mesh needs a name");
      } else if (op == "frames") {
        if (!(ls >> d.uFrameCount) || d.uFrameCount == 0) return Fail("frames needs a count of at least 1");
      } else if (op == "v") {
        TVector3 p;
        if (!(ls >> p.x >> p.y >> p.z)) return Fail("v needs three numbers");
        d.vPositions.push_back(p);
      } else if (op == "uv") {
        MeshUv uv;
        if (!(ls >> uv.u >> uv.v)) return Fail("uv needs two numbers");
        d.vUvs.push_back(uv);
      } else if (op == "texture") {
        MeshDescription::Texture t;
        if (!(ls >> t.sName)) return Fail("texture needs a name");
        rest();
        // The number of extra words decides their meaning: one is a colour, two are a size, three
        // are a size and a colour. "texture wood 64 32 ff804020" gives 64 by 32 in that colour,
        // while "texture wood 64" takes 64 as a hex colour.
        if (opts.size() >= 2) {
          if (!ParseU32(opts[0], t.uWidth) || !ParseU32(opts[1], t.uHeight) || t.uWidth == 0 || t.uHeight == 0 ||
              t.uWidth > 1024 || t.uHeight > 1024)
            return Fail("bad texture size");
        }
        if (opts.size() == 1 || opts.size() >= 3)
          if (!ParseU32(opts.back(), t.uColor, 16)) return Fail("bad texture colour");
        d.vTextures.push_back(t);
      } else if (op == "f") {
        MeshDescription::Face f;
        uint32_t a, b, c;
        // Read as 32-bit values first, so an index above 65535 is refused here and not silently
        // cut when it is narrowed below.
        if (!(ls >> a >> b >> c) || a > 0xffff || b > 0xffff || c > 0xffff) return Fail("f needs three vertices");
        f.v[0] = uint16_t(a), f.v[1] = uint16_t(b), f.v[2] = uint16_t(c);
        // Each corner uses the uv with the same number as its vertex unless uv= replaces all
        // three.
        f.uv[0] = a, f.uv[1] = b, f.uv[2] = c;
        rest();
        std::string v;
        if (opt("t", v)) f.iTexture = std::atoi(v.c_str());
        if (opt("uv", v) && std::sscanf(v.c_str(), "%u,%u,%u", &f.uv[0], &f.uv[1], &f.uv[2]) != 3)
          return Fail("uv= needs three numbers");
        if (opt("c", v) && std::sscanf(v.c_str(), "%x,%x,%x", &f.color[0], &f.color[1], &f.color[2]) != 3)
          return Fail("c= needs three colours");
        if (opt("s", v) && !ParseU32(v, f.uSmoothing, 16)) return Fail("bad smoothing mask");
        d.vFaces.push_back(f);
      } else if (op == "marker") {
        std::string name;
        TVector3 p;
        if (!(ls >> name >> p.x >> p.y >> p.z)) return Fail("marker needs a text and a position");
        d.AddMarker(name.c_str(), p);
      } else if (op == "attr") {
        MeshDescription::Attribute a;
        if (!(ls >> a.iType >> a.transform.origin.x >> a.transform.origin.y >> a.transform.origin.z))
          return Fail("attr needs a type and a position");
        rest();
        std::string v;
        if (opt("data", v) && !ParseHex(v, a.vData)) return Fail("bad hex data");
        // Replaces any bytes from data=, and keeps the terminating zero: text=abc stores four
        // bytes.
        if (opt("text", v)) a.vData.assign(v.c_str(), v.c_str() + v.size() + 1);
        if (opt("bone", v)) a.iBone = std::atoi(v.c_str());
        a.bWithFrames = flag("frames");
        d.vAttributes.push_back(std::move(a));
      } else if (op == "box") {
        float f[6];
        if (!(ls >> f[0] >> f[1] >> f[2] >> f[3] >> f[4] >> f[5])) return Fail("box needs six numbers");
        MeshDescription::Attribute a;
        a.iType = meshattr::kBoundingBox;
        // Six floats of four bytes each, stored as raw bits in the order given. X1 is value 3 and
        // so starts at byte 12.
        a.vData.resize(24);
        for (int i = 0; i < 6; ++i) {
          uint32_t w;
          std::memcpy(&w, &f[i], 4);
          WriteU32(&a.vData[size_t(i) * 4], w);
        }
        d.vAttributes.push_back(std::move(a));
      } else if (op == "clip") {
        std::string name;
        int32_t type, mode, start, count, id;
        float rate, length;
        if (!(ls >> name >> type >> mode >> start >> count >> rate >> length >> id)) return Fail("clip needs 8 values");
        d.vClips.push_back(AnimationClip::Make(name.c_str(), type, mode, start, count, rate, length, id));
      } else if (op == "bone") {
        SkinBone b;
        std::string name;
        if (!(ls >> name >> b.iParent >> b.bindLocal.origin.x >> b.bindLocal.origin.y >> b.bindLocal.origin.z))
          return Fail("bone needs a name, a parent and a position");
        // Longer names are cut. strncpy leaves the last byte of the array untouched, so the
        // terminator of a cut name is the one SkinBone starts with.
        std::strncpy(b.szName, name.c_str(), SkinBone::kNameSize - 1);
        rest();
        std::string v;
        if (opt("id", v) && !ParseU32(v, b.uNameId)) return Fail("bad bone id");
        d.vBones.push_back(b);
      } else if (op == "weight") {
        MeshDescription::Weight w;
        if (!(ls >> w.uVertex >> w.uBone >> w.fWeight)) return Fail("weight needs vertex, bone and weight");
        d.vWeights.push_back(w);
      } else if (op == "track") {
        KeyTrack t;
        std::string name;
        if (!(ls >> name)) return Fail("track needs a name");
        t.SetName(name.c_str());
        rest();
        std::string v;
        // Applied after SetName, so a given id stands whatever SetName stores.
        if (opt("id", v) && !ParseU32(v, t.uNameId)) return Fail("bad track id");
        if (opt("frametime", v)) t.fFrameTime = std::strtof(v.c_str(), nullptr);
        d.vTracks.push_back(std::move(t));
      } else if (op == "key") {
        if (d.vTracks.empty()) return Fail("key before any track");
        // Only tracks of the current block count: a key inside a child cannot reach a track of its
        // parent.
        KeyTrack& t = d.vTracks.back();
        std::string kind;
        float time;
        if (!(ls >> kind >> time)) return Fail("key needs a kind and a time");
        if (kind == "pos") {
          PositionKey k{time, 0, {}};
          if (!(ls >> k.vPosition.x >> k.vPosition.y >> k.vPosition.z)) return Fail("pos key needs three numbers");
          t.vPositionKeys.push_back(k);
        } else if (kind == "rot") {
          RotationKey k{time, 0, {}};
          if (!(ls >> k.qRotation.x >> k.qRotation.y >> k.qRotation.z >> k.qRotation.w))
            return Fail("rot key needs four numbers");
          t.vRotationKeys.push_back(k);
        } else if (kind == "mat") {
          MatrixKey k{time, 0, {}};
          for (TVector3& row : k.mMatrix.rows)
            if (!(ls >> row.x >> row.y >> row.z)) return Fail("mat key needs nine numbers");
          t.vMatrixKeys.push_back(k);
        } else if (kind == "scalar") {
          ScalarKey k{time, 0, 0, 0};
          if (!(ls >> k.fValue >> k.fEndValue)) return Fail("scalar key needs two numbers");
          t.vScalarKeys.push_back(k);
        } else {
          return Fail("unknown key kind " + kind);
        }
        // Done after each key because no statement closes a track, and the parser cannot tell
        // whether another key will follow.
        t.RecomputeSpans();
      } else if (op == "facenormals" || op == "facegroups" || op == "smoothing") {
        std::string v;
        if (!(ls >> v) || (v != "on" && v != "off")) return Fail(op + " needs on or off");
        bool on = v == "on";
        (op == "facenormals" ? d.bFaceNormals : op == "facegroups" ? d.bFaceGroups : d.bSmoothing) = on;
      } else if (op == "child") {
        MeshDescription c;
        uint32_t attach;
        if (!(ls >> c.sName >> attach)) return Fail("child needs a name and an attribute");
        // The nested call consumes everything up to the matching "end", and the parent goes on
        // with the line after it. The child is stored only once its block is complete, and the two
        // pushes keep the lists the same length, as FillMesh requires.
        if (!Block(c, true)) return false;
        d.vChildren.push_back(std::move(c));
        d.vChildAttachment.push_back(attach);
      } else {
        return Fail("unknown statement " + op);
      }
    }
    if (nested) return Fail("child without 'end'");
    return true;
  }
};

}  // namespace

// Clears out first. After a failure out holds the statements read before the bad one, without any
// unfinished child, and error names the line; on success error is empty. Success means only that
// the text could be read: BuildMesh may still refuse the description.
bool ParseMeshDescription(const std::string& text, MeshDescription& out, std::string& error) {
  Parser p;
  p.in.str(text);
  out = MeshDescription();
  bool ok = p.Block(out, false);
  error = p.error;
  return ok;
}
