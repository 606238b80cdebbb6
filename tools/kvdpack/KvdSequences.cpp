/*
 * Serialises sequences depth first: a record writes its header, message keyframes, tracks, event
 * functions and moments, and a track writes its tags, curves and child tracks before its own
 * keyframes. SequenceWriter carries the target chunk and that chunk's file offset through the
 * recursion, so the same code serves the sequence chunk and a record embedded in another chunk.
 * The track type picks a Block, which decides both whether keyframes are written and what each key
 * holds.
 */
#include "tools/kvdpack/KvdSequences.h"

#include <cstring>

#include "tools/kvdpack/KvdCurves.h"

namespace kvd {

namespace {

// How the runtime reads a track type's keyframe block.
enum class Block { None, Graphic, Audio, Real, Colour, Bool, String, Sequence, SpriteFrames, Instance, Text };

struct TrackKind {
  const char* name;
  Block block;
};

constexpr TrackKind kTrackKinds[] = {
    {"GraphicTrack", Block::Graphic},   {"AudioTrack", Block::Audio},
    {"RealTrack", Block::Real},         {"ColourTrack", Block::Colour},
    {"BoolTrack", Block::Bool},         {"StringTrack", Block::String},
    {"SequenceTrack", Block::Sequence}, {"ClipMaskTrack", Block::None},
    {"ClipMask_Mask", Block::None},     {"ClipMask_Subject", Block::None},
    {"GroupTrack", Block::None},        {"SpriteFramesTrack", Block::SpriteFrames},
    {"InstanceTrack", Block::Instance}, {"TextTrack", Block::Text},
};

// Matches the exact, case-sensitive name. A name that is not in the table gets the same answer as
// the mask and group tracks, so Track ends before the keyframe block.
Block BlockOf(const std::string& type) {
  for (const TrackKind& k : kTrackKinds) {
    if (type == k.name) return k.block;
  }
  return Block::None;
}

struct SequenceWriter {
  FileWriter& f;
  ChunkWriter& c;
  uint32_t payloadAt;  // the chunk's file offset, for the alignment of keyframe blocks

  void Text(const std::optional<std::string>& text) { c.TextRef(text ? f.Intern(*text) : FileWriter::kNoText); }
  void F32(float v) { c.Raw(&v, 4); }
  // Padding counts from the start of the file, not of the chunk: with payloadAt 1002 and 40 bytes
  // written, position 1042 gets two zero bytes to reach 1044.
  void Align() {
    while ((payloadAt + c.Size()) % 4 != 0) c.U8(0);
  }

  // Track keys, messages and moments share this frame and channel layout; they differ only in what
  // `writeKey` puts after the channel number.
  template <typename Key, typename WriteKey>
  void Keyframes(const std::vector<SequenceKeyframeOf<Key>>& keyframes, WriteKey writeKey) {
    c.I32(int32_t(keyframes.size()));
    for (const SequenceKeyframeOf<Key>& k : keyframes) {
      F32(k.frame);
      F32(k.length);
      c.U32(k.stretch);
      c.U32(k.disabled);
      c.I32(int32_t(k.channels.size()));
      for (const Key& key : k.channels) {
        c.I32(key.channel);
        writeKey(key);
      }
    }
  }

  void CurveLink(const SequenceKey& k) {
    // The flag tells whether a curve follows inline. The curve index is written in both cases, so
    // it keeps its place right after the flag.
    c.I32(k.embeddedCurve ? 1 : 0);
    c.I32(k.curveIndex);
    if (k.embeddedCurve) {
      c.U32(0);
      WriteCurveChannels(f, c, k.embeddedCurve->channels);
    }
  }

  void Key(Block block, const SequenceKey& k) {
    switch (block) {
      case Block::Graphic:
      case Block::Sequence:
      case Block::SpriteFrames:
      case Block::Instance: c.I32(k.index); break;
      case Block::Audio:
        c.I32(k.index);
        c.I32(k.emitter);
        c.I32(k.playbackMode);
        break;
      case Block::Real:
        F32(k.value);
        CurveLink(k);
        break;
      case Block::Colour:
        c.U32(k.colour);
        CurveLink(k);
        break;
      case Block::Bool: c.U32(k.flag); break;
      case Block::String: Text(k.text); break;
      case Block::Text:
        Text(k.text);
        c.U32(k.wrap);
        c.I32(k.alignment);
        c.I32(k.font);
        break;
      case Block::None: break;
    }
  }

  void Track(const SequenceTrack& t) {
    c.TextRef(f.Intern("KW" + t.type));
    Text(t.name);
    c.I32(t.subType);
    c.I32(t.traits);
    c.U32(t.creationFlag);
    c.I32(int32_t(t.tags.size()));
    c.I32(int32_t(t.curves.size()));
    c.I32(int32_t(t.tracks.size()));
    for (const SequenceTrackTag& tag : t.tags) {
      c.I32(tag.kind);
      // Only kind 0 carries a second word, so the kind is needed to find where the next tag
      // starts.
      if (tag.kind == 0) c.I32(tag.linkedTrack);
    }
    for (const std::optional<Curve>& curve : t.curves) {
      // An empty curve slot is a lone zero word where a filled one has its type name, which keeps
      // the curve count written above true.
      if (!curve) {
        c.U32(0);
        continue;
      }
      c.TextRef(f.Intern("KWAnimCurve"));
      c.U32(0);
      WriteCurveChannels(f, c, curve->channels);
    }
    // The children have to be written before the early return below, or tracks without a keyframe
    // block, such as groups, would lose them.
    Tracks(t.tracks);
    const Block block = BlockOf(t.type);
    if (block == Block::None) return;
    // Alignment comes before the interpolation word, so in real and colour tracks that word sits
    // on the boundary and the keyframe count follows it.
    Align();
    if (block == Block::Real || block == Block::Colour) c.I32(t.interpolation);
    Keyframes(t.keyframes, [&](const SequenceKey& k) { Key(block, k); });
  }

  void Tracks(const std::vector<SequenceTrack>& tracks) {
    for (auto t = tracks.rbegin(); t != tracks.rend(); ++t) Track(*t);
  }

  void Record(const Sequence& s) {
    Text(s.name);
    c.I32(s.loopmode);
    F32(s.speed);
    c.I32(s.speedType);
    F32(s.length);
    c.I32(s.xorigin);
    c.I32(s.yorigin);
    F32(s.volume);
    Keyframes(s.messages, [&](const SequenceEventChannel& e) {
      c.I32(int32_t(e.events.size()));
      for (const auto& name : e.events) Text(name);
    });
    c.I32(int32_t(s.tracks.size()));
    Tracks(s.tracks);
    c.I32(int32_t(s.events.size()));
    for (const auto& [slot, name] : s.events) {
      c.I32(slot);
      c.TextRef(f.Intern(name));
    }
    // A moment channel names one function or none.
    Keyframes(s.moments, [&](const SequenceEventChannel& e) {
      c.I32(e.events.empty() ? 0 : 1);
      if (!e.events.empty()) Text(e.events[0]);
    });
  }
};

}  // namespace

void WriteSequences(FileWriter& f, const std::vector<std::optional<Sequence>>& sequences) {
  const int index = f.AddChunk(Wad_Tag("SEQN"));
  // The payload offset is taken once, so whatever lies ahead of this chunk must have its final
  // size by now, or Align would pad to the wrong positions.
  SequenceWriter w{f, f.Chunk(index), f.PayloadOffset(index)};
  w.c.U32(0);
  w.c.U32(uint32_t(sequences.size()));
  const uint32_t offsets = w.c.Size();
  w.c.Zeros(sequences.size() * 4);
  for (size_t i = 0; i < sequences.size(); ++i) {
    if (!sequences[i]) continue;
    w.c.SetLocalRef(offsets + uint32_t(i) * 4, w.c.Size());
    w.Record(*sequences[i]);
  }
}

void WriteSequenceRecord(FileWriter& f, ChunkWriter& c, uint32_t payloadAt, const Sequence& sequence) {
  SequenceWriter w{f, c, payloadAt};
  w.Record(sequence);
}

}  // namespace kvd
