// What a data file holds, as the builder writes it: one field per chunk the runtime reads. A chunk
// whose field is empty (std::nullopt) is not written. Layouts follow runtime/Files/Runner/
// DataFileFormat.h and switch with the header's format version exactly as the loader does.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Files/Runner/DataFileFormat.h"

namespace kvd {

struct Header {
  uint32_t formatVersion = WAD_FV_CURRENT;
  uint32_t layoutGeneration = WAD_LAYOUT_GENERATION_CURRENT;
  bool debuggerOff = true;
  std::optional<std::string> configName;  // none: the loader's "Default"
  std::string gameName = "game";
  std::optional<std::string> displayName;  // none: the loader's default caption
  int32_t gameId = 0;
  uint32_t lastInstanceId = 100000;
  uint32_t lastTileId = 10000000;
  int32_t windowWidth = 1280;
  int32_t windowHeight = 720;
  uint32_t windowFlags = 0;
  uint64_t featureMask = ~uint64_t(0);  // every feature, as files before the mask existed
  std::vector<int32_t> roomOrder;
  // Frames per second of the game-speed clock; none: the first room's speed.
  std::optional<double> gameSpeed;
};

struct Options {
  bool oldLayout = false;
  uint32_t version = WAD_OPTIONS_VERSION;  // new layout only
  uint64_t flags = (uint64_t(1) << WadOptionBit::ShowCursor) |
                   (uint64_t(1) << WadOptionBit::AltEnterFullscreen) |
                   (uint64_t(1) << WadOptionBit::ArrayCopyOnWrite);
  uint32_t windowColour = 0;  // 0xBBGGRR
  // Game constants in order; a value may be absent.
  std::vector<std::pair<std::string, std::optional<std::string>>> constants;
};

struct Script {
  std::optional<std::string> name;  // none: an empty slot
  int32_t codeIndex = 0;
};

// A place in the bytecode: word `word` of code record `code`'s instruction block.
struct Reference {
  uint32_t code = 0;
  uint32_t word = 0;
};

struct Function {
  std::string name;
  std::vector<Reference> references;
};

struct Variable {
  std::string name;
  int32_t kind = -1;  // instance kind (format 15 and up)
  int32_t id = -1;    // variable id (format 15 and up)
  std::vector<Reference> references;
};

// One debug-information entry: the instruction at a byte offset begins at a character of the
// source text.
struct CodeLine {
  int32_t codeOffset = 0;
  int32_t sourcePosition = 0;
};

struct Code {
  std::string name;
  std::vector<uint32_t> words;  // the instruction block
  uint16_t locals = 0;   // bytecode entries: local-variable count (format 15 and up)
  uint16_t argWord = 0;  // bytecode entries: argument count with its flag bits
  std::string source{};           // the source text, for the ".kvdebug" file (empty: none)
  std::vector<CodeLine> lines{};  // its debug information, in ascending code offset
};

struct Texture {
  std::vector<uint8_t> data;  // image file bytes
  bool external = false;      // stored outside the data file: no data offset
  uint32_t flags = 0;
  uint32_t keptValue = 0;
  int16_t width = 0;
  int16_t height = 0;
  uint32_t group = 0;
};

struct TextureGroup {
  std::string name;
  std::optional<std::string> directory;  // none: no folder
  std::optional<std::string> extension;
  int32_t loadType = 0;  // 0 inside the data file, 1 whole group, else page by page
  std::vector<int32_t> textures;  // TXTR page positions
  std::vector<int32_t> sprites, fonts, tilesets;
};

// An object event: its type and number, and the code index of its first action.
struct ObjectEvent {
  int32_t type = 0;
  int32_t number = 0;
  std::optional<int32_t> code;  // none: the event has no actions
};

// An OBJT record; the physics block is written from format version 6, its last three fields from 9.
struct Object {
  std::optional<std::string> name;
  int32_t sprite = -1;  // written as given (bit 31 may carry the tag bit)
  bool visible = true;
  bool managed = false;
  bool solid = false;
  bool persistent = false;
  int32_t depth = 0;
  int32_t parent = -1;
  int32_t mask = -1;
  bool usesPhysics = false;
  bool sensor = false;
  int32_t shape = 0;
  float density = 0.5f;
  float restitution = 0.1f;
  int32_t collisionGroup = 0;
  float linearDamping = 0.1f;
  float angularDamping = 0.1f;
  float friction = 0.2f;
  bool awake = true;
  bool kinematic = false;
  std::vector<std::pair<float, float>> vertices;
  std::vector<ObjectEvent> events;
};

// A ROOM record and its lists.
struct RoomBackground {
  bool visible = false;
  bool foreground = false;
  int32_t index = -1;
  int32_t x = 0, y = 0;
  bool tileX = true, tileY = true;
  int32_t speedX = 0, speedY = 0;
  bool stretch = false;
};

struct RoomView {
  bool visible = false;
  int32_t viewX = 0, viewY = 0, viewWidth = 640, viewHeight = 480;
  int32_t portX = 0, portY = 0, portWidth = 640, portHeight = 480;
  int32_t borderX = 32, borderY = 32;
  int32_t speedX = -1, speedY = -1;
  int32_t followedObject = -1;
};

struct RoomInstance {
  int32_t x = 0, y = 0;
  int32_t object = 0;
  int32_t id = 0;
  int32_t creationCode = -1;
  float xScale = 1.0f, yScale = 1.0f;
  float imageSpeed = 1.0f;
  int32_t imageIndex = 0;
  uint32_t colour = 0xFFFFFFFF;  // blend in the low 24 bits, alpha in the top byte
  float angle = 0;
  int32_t preCreateCode = -1;
};

struct RoomTile {
  int32_t x = 0, y = 0;
  int32_t background = -1;
  int32_t sourceX = 0, sourceY = 0, width = 0, height = 0;
  int32_t depth = 0;
  int32_t id = 0;
  float xScale = 1.0f, yScale = 1.0f;
  uint32_t colour = 0xFFFFFFFF;
};

// A room layer (rooms of record version 2 and up). Kinds of type data by `type`: 1 background,
// 2 instances, 3 assets (tiles, sprites, sequences), 4 tilemap, 6 effect; any other number
// writes a layer without type data.
struct RoomLayerProperty {
  int32_t type = 0;  // 0 float, 1 colour, 2 texture
  std::string name;
  std::string value;
};
struct RoomLayerTile {
  int32_t x = 0, y = 0, sprite = -1, left = 0, top = 0, width = 0, height = 0;
  float xScale = 1.0f, yScale = 1.0f;
  uint32_t colour = 0xFFFFFFFF;
};
// A sprite (sequence = false) or sequence placed on an asset layer.
struct RoomLayerAsset {
  std::optional<std::string> name;
  int32_t index = -1;
  int32_t x = 0, y = 0;
  float xScale = 1.0f, yScale = 1.0f;
  uint32_t colour = 0xFFFFFFFF;
  float speed = 1.0f;  // image speed, or speed scale
  int32_t speedType = 0;
  float position = 0;  // image index, or head position
  float angle = 0;
};
struct RoomLayerBackground {
  bool visible = true, foreground = false;
  int32_t sprite = -1;
  bool tileX = false, tileY = false, stretch = false;
  uint32_t colour = 0xFFFFFFFF;
  float imageIndex = 0, imageSpeed = 1.0f;
  int32_t speedType = 0;
};
struct RoomLayer {
  std::optional<std::string> name;
  int32_t id = 0;
  int32_t type = 0;
  int32_t depth = 0;
  float x = 0, y = 0, hspeed = 0, vspeed = 0;
  bool visible = true;
  bool effectEnabled = true;
  std::optional<std::string> effectType;  // none: the layer has no effect
  std::vector<RoomLayerProperty> properties;
  RoomLayerBackground background;
  std::vector<int32_t> instances;
  std::vector<RoomLayerTile> tiles;
  std::vector<RoomLayerAsset> sprites;
  std::vector<RoomLayerAsset> sequences;
  int32_t tileset = -1;
  int32_t tilemapWidth = 0, tilemapHeight = 0;
  std::vector<uint32_t> cells;  // width x height words, row after row
};

struct Room {
  std::string name;
  std::optional<std::string> caption;
  int32_t width = 640, height = 480, speed = 30;
  bool persistent = false;
  uint32_t backgroundColour = 0xC0C0C0;
  bool showBackgroundColour = true;
  int32_t creationCode = -1;
  bool viewsEnabled = false;
  bool clearViewBackground = false;
  bool keepDisplayBuffer = false;  // flag bit 2: the display is not cleared
  int16_t recordVersion = 0;       // upper half of the flags word
  bool physics = false;            // written from format version 6
  float gravityX = 0, gravityY = 10.0f, pixelsToMetres = 0.1f;
  std::vector<RoomBackground> backgrounds;
  std::vector<RoomView> views;
  std::vector<RoomInstance> instances;
  std::vector<RoomTile> tiles;
  std::vector<RoomLayer> layers;  // written with a record version of at least 2
  std::vector<int32_t> sequences;  // written with a record version of at least 3
};

// A shader asset: its GLSL 330 texts (stored as they are; the runtime compiles them) and the
// names of its vertex attributes.
struct Shader {
  std::string name;
  std::string vertex;    // source slot 0
  std::string fragment;  // source slot 1
  std::vector<std::string> attributes;
};

// An ACRV curve: channels of points (x, value, in-handle dx, dy, out-handle dx, dy).
using CurvePoint = std::array<float, 6>;
struct CurveChannel {
  std::optional<std::string> name;
  int32_t type = 0;  // 0 linear, 1 catmull-rom, 2 bezier
  int32_t iterations = 16;
  std::vector<CurvePoint> points;
};
struct Curve {
  std::optional<std::string> name;
  std::vector<CurveChannel> channels;
};

// An EXTN package: files (a native library or a file of compiled scripts) with the functions they
// provide, and named options whose values are written as the Base64 of their text.
struct ExtensionFunction {
  std::string name;          // what game code calls it by
  std::string externalName;  // the symbol in the library
  int32_t id = 0;            // game code reaches it as function id 500000 + id
  int32_t kind = 11;
  int32_t returnType = 2;          // 1 string, 2 number
  std::vector<int32_t> argTypes;   // one per argument: 1 string, 2 number
};
struct ExtensionFile {
  std::string name;
  int32_t kind = 1;
  std::optional<std::string> initFunction;
  std::optional<std::string> finalFunction;
  std::vector<ExtensionFunction> functions;
};
struct ExtensionOption {
  std::string name;
  std::string value;  // the value's text (written Base64)
  int32_t type = 2;   // 0 bool, 1 number, 2 string
};
struct ExtensionPackage {
  std::string name;
  std::string tag;
  std::optional<std::string> extra;
  std::vector<ExtensionFile> files;
  std::vector<ExtensionOption> options;
};

// An SEQN sequence. A channel key carries the fields of every key kind; its track's type
// decides which are written: graphic `index` (sprite), audio `index` (sound), `emitter`,
// `playbackMode`, real `value`, colour `colour` (both with `curveIndex` and an optional
// embedded curve), bool `flag`, string `text`, sequence `index`, sprite frames `index` (image),
// instance `index` (object), text `text`, `wrap`, `alignment`, `font`.
struct SequenceKey {
  int32_t channel = 0;
  int32_t index = -1;
  int32_t emitter = -1, playbackMode = 0;
  float value = 0;
  uint32_t colour = 0xFFFFFFFF;
  bool flag = false;
  std::optional<std::string> text;
  uint32_t wrap = 0;
  int32_t alignment = 0, font = -1;
  int32_t curveIndex = -1;
  std::optional<Curve> embeddedCurve;
};
template <typename Key>
struct SequenceKeyframeOf {
  float frame = 0, length = 0;
  bool stretch = false, disabled = false;
  std::vector<Key> channels;  // written in order; a later key of a channel replaces an earlier one
};
using SequenceKeyframe = SequenceKeyframeOf<SequenceKey>;
// A message channel's event names, or a moment channel's function (none, or one name).
struct SequenceEventChannel {
  int32_t channel = 0;
  std::vector<std::optional<std::string>> events;
};
using SequenceEventKeyframe = SequenceKeyframeOf<SequenceEventChannel>;
struct SequenceTrackTag {
  int32_t kind = 0;         // 0 link, 1 invisible, 2 disabled, any other: an entry that adds nothing
  int32_t linkedTrack = 0;  // link tags only
};
struct SequenceTrack {
  std::string type;  // "GraphicTrack" ... as the runtime names it; written with a prefix
  std::optional<std::string> name;
  int32_t subType = 0, traits = 0;
  bool creationFlag = false;
  std::vector<SequenceTrackTag> tags;
  std::vector<std::optional<Curve>> curves;  // owned resources: a curve, or an entry of no kind
  std::vector<SequenceTrack> tracks;         // sub-tracks
  int32_t interpolation = 0;                 // real and colour tracks
  std::vector<SequenceKeyframe> keyframes;
};
struct Sequence {
  std::optional<std::string> name;
  int32_t loopmode = 0;
  float speed = 30;
  int32_t speedType = 0;
  float length = 0;
  int32_t xorigin = 0, yorigin = 0;
  float volume = 1;
  std::vector<SequenceEventKeyframe> messages, moments;
  std::vector<SequenceTrack> tracks;
  std::vector<std::pair<int32_t, std::string>> events;  // event slot, function name
};

// A TPAG record: a rectangle on a page and where it sits in its untrimmed frame.
struct PageRect {
  int16_t sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
  int16_t targetX = 0, targetY = 0, targetWidth = 0, targetHeight = 0;
  int16_t boundingWidth = 0, boundingHeight = 0;
  int16_t page = 0;
};

// An SPRT record. Frames are RGBA pixels of the sprite's size; the builder packs them on pages
// of their own (after the manifest's textures) and derives the box and the masks from alpha.
struct SpriteFrame {
  std::vector<uint8_t> rgba;  // width x height x 4
};
struct SpriteNineSlice {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool enabled = true;
  std::array<int32_t, 5> tileModes{};
};
// A skeletal sprite's texts (written scrambled) and page sizes; its frames are the page images.
struct SpriteSkeleton {
  std::string json, atlas;
  std::vector<std::pair<int32_t, int32_t>> pageSizes;
};
struct Sprite {
  std::string name;
  std::optional<SpriteSkeleton> skeleton;  // kind 2 (skeletal) when set
  int32_t width = 1, height = 1;
  std::vector<SpriteFrame> frames;
  int32_t originX = 0, originY = 0;
  int32_t bboxMode = 0;  // 0 from alpha, 1 full frame, 2 the box below
  int32_t bboxLeft = 0, bboxTop = 0, bboxRight = 0, bboxBottom = 0;
  int32_t collision = 1;  // 0 rectangle, 1 precise, 2 rotated rectangle
  enum class Masks { Separate, Shared, None } masks = Masks::Separate;
  float speed = 30.0f;
  int32_t speedType = 0;
  bool trim = false;
  std::optional<SpriteNineSlice> nineSlice;
  std::optional<Sequence> sequence;  // frames from a sequence (extended form of version 2 and up)
  // Vector art (a ".kvs" file's bytes): a kind-1 record whose frames, when the data's version is 8
  // or more, become the page entries its bitmaps and gradients name.
  std::vector<uint8_t> vector;
  int32_t group = 0;
  // The texture group whose pages hold the frames (packed apart from other groups' frames and
  // listed in its record); empty: none.
  std::string textureGroup{};
  // Record layout: none picks the short form for generation-1 headers and the extended form of
  // version 3 for newer ones; 0 forces the short form, 1..3 the extended form of that version.
  std::optional<int32_t> recordVersion;
};

// A BGND record: an image packed on a texture page like a one-frame sprite, with the tile
// layout and animation of a tileset (written with tileset format 2 when present).
struct BackgroundTileset {
  int32_t tileWidth = 16, tileHeight = 16;
  int32_t separatorX = 0, separatorY = 0;
  int32_t columns = 1;
  int32_t tileCount = 1;
  int32_t frameCount = 1;
  int64_t frameLength = 0;  // microseconds
  std::vector<uint32_t> frames;  // tileCount x frameCount tile numbers; empty: each tile itself
};
struct Background {
  std::string name;
  std::optional<Sprite> image;  // one frame; none: a record without a page entry
  bool transparent = false, smooth = false, preload = false;
  std::optional<BackgroundTileset> tileset;
  std::string textureGroup{};  // its image's pages' group (listed as the group's tileset); empty: none
};

// An EMBI image: a name and a TPAG entry, or an image file packed on a page of its own like a
// background's (its entry then takes the place of `pageEntry`).
struct EmbeddedImage {
  std::string name;
  int32_t pageEntry = -1;  // index into pageEntries (TPAG); -1: none
  std::optional<Sprite> image;
};

// A SOND record with its data, which goes into AUDO (a streamed sound's stays in its file).
struct Sound {
  std::string name;
  std::string file;           // the file name the record keeps
  std::vector<uint8_t> data;  // the WAV or Ogg file's bytes
  // Group 0's data goes into AUDO, group N's into "audiogroup<N>.dat" beside the data file.
  uint32_t kind = 101;        // storage: 100 streamed, 101 WAV, 102 Ogg, 103 Ogg decoded on load
  float volume = 1.0f;
  int32_t group = 0;
};

// A PATH record: kind (0 straight, 1 smooth), closed flag, precision and control points
// (x, y, speed in percent).
struct Path {
  std::string name;
  int32_t kind = 0;
  bool closed = false;
  int32_t precision = 4;
  std::vector<std::array<float, 3>> points;
};

// A TMLN record: moments in ascending step order, each running a code entry.
struct TimeLineMoment {
  int32_t step = 0;
  int32_t code = 0;
};
struct TimeLine {
  std::string name;
  std::vector<TimeLineMoment> moments;
};

// A FONT record: glyphs on a page of their own. A TrueType font (`file`) is rendered by the
// builder with FreeType; a sheet font brings its page and glyph rectangles.
struct FontGlyphRecord {
  int32_t code = 0, x = 0, y = 0, w = 0, h = 0, shift = 0, offset = 0;
  std::vector<std::pair<int32_t, int32_t>> kerning;  // (previous code, adjustment), by code
};
struct Font {
  std::string name;
  std::string face;  // the face name stored in the record
  std::string file;  // a TrueType file to render (a path), or empty for a sheet font
  float size = 12.0f;
  bool bold = false, italic = false, sdf = false;
  int32_t first = 32, last = 127;
  int32_t charset = 0, antialias = 1;
  float xScale = 1.0f, yScale = 1.0f;
  int32_t ascenderOffset = 0, ascender = 0;
  std::vector<uint8_t> sheetRgba;  // sheet fonts: sheetWidth x sheetHeight x 4
  int32_t sheetWidth = 0, sheetHeight = 0;
  std::vector<FontGlyphRecord> glyphs;
  // A TrueType font's characters drawn with the face's glyph of another character: {code, from}.
  std::vector<std::pair<int32_t, int32_t>> glyphFrom;
};

// A TAGS record: an asset (by type and index) and its tag texts.
struct AssetTags {
  int32_t type = 0;
  int32_t index = 0;
  std::vector<std::string> tags;
};

// The LANG table: entry keys and, per language, its name, region and one text per key.
struct Language {
  std::string name;
  std::string region;
  std::vector<std::string> texts;
};
struct LanguageTableData {
  std::vector<std::string> keys;
  std::vector<Language> list;
};

// A FEDS definition: its name and its JSON text.
struct EffectDefinition {
  std::string name;
  std::string json;
};

struct RawChunk {
  std::string tag;
  std::vector<uint8_t> payload;
};

struct DataFile {
  Header header;
  std::optional<Options> options;
  std::optional<std::vector<Script>> scripts;
  std::optional<std::vector<int32_t>> globalInit;  // GLOB code indexes
  std::optional<std::vector<int32_t>> gameEnd;     // KWEN code indexes
  std::optional<std::vector<std::string>> features;
  std::optional<std::vector<Code>> code;
  std::optional<std::vector<std::string>> strings;  // STRG entries 0.. in this order
  std::optional<std::vector<Variable>> variables;
  int32_t variableGlobalCount = 0;  // VARI counts (format 15 and up)
  int32_t variableInstanceCount = 0;
  int32_t variableThirdCount = 0;
  std::optional<std::vector<Function>> functions;
  std::optional<std::vector<Texture>> textures;
  std::optional<std::vector<int16_t>> pageEntries;  // TPAG: the page index of each entry
  std::optional<std::vector<TextureGroup>> textureGroups;  // TGIN
  std::optional<std::vector<EmbeddedImage>> embeddedImages;  // EMBI
  std::optional<std::vector<std::optional<Object>>> objects;  // OBJT; a null entry is an empty slot
  std::optional<std::vector<std::optional<Room>>> rooms;      // ROOM; a null entry is an empty slot
  std::optional<std::vector<std::optional<Shader>>> shaders;  // SHDR; a null entry is an empty slot
  std::optional<std::vector<Curve>> curves;                   // ACRV; a curve's index is its position
  std::optional<std::vector<std::optional<Sprite>>> sprites;  // SPRT; a null entry is an empty slot
  std::optional<std::vector<std::optional<Background>>> backgrounds;  // BGND; null: an empty slot
  std::optional<std::vector<std::optional<Sound>>> sounds;  // SOND and AUDO; null: an empty slot
  std::optional<std::vector<std::string>> audioGroups;       // AGRP
  std::optional<std::vector<std::optional<ExtensionPackage>>> extensions;  // EXTN; null: empty slot
  std::optional<std::vector<std::optional<Sequence>>> sequences;  // SEQN; a null entry is an empty slot
  std::optional<std::vector<std::optional<Path>>> paths;      // PATH; a null entry is an empty slot
  std::optional<std::vector<std::optional<TimeLine>>> timelines;  // TMLN; a null entry is an empty slot
  std::optional<std::vector<std::optional<Font>>> fonts;      // FONT; a null entry is an empty slot
  std::optional<std::vector<AssetTags>> tags;      // TAGS (version 1)
  std::optional<LanguageTableData> languages;      // LANG
  std::optional<std::vector<EffectDefinition>> effects;  // FEDS
  std::vector<RawChunk> extraChunks;                // written as given, before the strings
};

// Where each chunk's payload landed in the written file.
struct Layout {
  struct Entry {
    uint32_t tag;
    uint32_t payloadOffset;
    uint32_t length;
  };
  std::vector<Entry> chunks;
  // The payload offset of the first chunk with the tag, or 0.
  uint32_t PayloadOffset(const char (&tag)[5]) const;
  uint32_t Length(const char (&tag)[5]) const;
};

// The bytes of the data file.
std::vector<uint8_t> Build(const DataFile& data, Layout* layout = nullptr);

// Reads a JSON manifest; files it names are read relative to the manifest's folder. False with
// the reason in `error` when the manifest is bad.
bool LoadManifest(const std::string& path, DataFile* out, std::string* error);

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
// The files that go beside the data file at `outputPath`: "audiogroup<N>.dat" for the sounds of
// each group N >= 1, and each streamed sound's Ogg under its file name. False with the reason.
bool WriteBesideFiles(const DataFile& data, const std::string& outputPath, std::string* error);
bool ReadFile(const std::string& path, std::vector<uint8_t>* bytes);

}  // namespace kvd
