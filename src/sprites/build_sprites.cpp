// BuildSprites: the 28 sprite images, drawn once at start-up with the
// graphics primitives. Each image is drawn on black in the screen block
// (1, 1) to (30, 30), captured, and erased again by copying it back with
// exclusive-or; image coordinates 1 to 30 are those screen pixels.
//
// The walls are three shapes (a straight, an end and a corner) described once
// and turned or mirrored into the ten wall pieces. The figures and items that
// have no geometry to speak of are pixel pictures below, one character per
// pixel, its colour the character's place in kPictureColours.
#include "sprites/build_sprites.h"

#include <array>
#include <string_view>

#include "core/game_state.h"
#include "core/sprites.h"
#include "platform/palette.h"
#include "platform/platform.h"

namespace {

// Colours of the palette used here.

constexpr int kBlockLeft = 1;            // pixels, screen x of image column 1
constexpr int kBlockTop = 1;             // pixels, screen y of image row 1
constexpr int kBlockSide = kImageSize;   // pixels
constexpr int kMirror = kBlockSide + 1;  // x + mirrored x, in pixels

// Walls: positions across the band (x for a vertical band, y for a
// horizontal one), in pixels from the image edge at 1.
constexpr int kWallLine = kDarkGrey;  // outline, mitres and core
constexpr int kWallRim = kLightGrey;  // the two rims of the band
constexpr int kNearEdge = 1;          // pixels, the image's first row or column
constexpr int kFarEdge = kImageSize;  // pixels, its last
constexpr int kNearOutline = 6;       // pixels
constexpr int kNearRimFirst = 7;      // pixels
constexpr int kNearRimLast = 10;      // pixels
constexpr int kCoreFirst = 11;        // pixels
constexpr int kCoreLast = 20;         // pixels
constexpr int kFarRimFirst = 21;      // pixels
constexpr int kFarRimLast = 24;       // pixels
constexpr int kFarOutline = 25;       // pixels
constexpr int kMiddle = 15;           // pixels, where a wall end is closed
constexpr int kMaxWallLines = 40;     // lines of the most elaborate shape

// Player figures.
constexpr int kPlayerCentre = 15;  // pixels, x and y of the disc's centre
constexpr int kPlayerRadius = 14;  // pixels
constexpr int kPlayerColour = kYellow;
constexpr int kEyeColour = kWhite;
constexpr int kEyeSide = 3;  // pixels
constexpr int kSlitColour = kBlack;

// Dots: the diamond's half widths (pixels each side of the middle line
// between x = 15 and 16) in rows y = 2 to 15; rows 16 to 29 mirror them.
constexpr int kDotTop = 2;          // pixels, y of the first row
constexpr int kDotMiddleLeft = 15;  // pixels, last x of the left half
constexpr std::array<int, 14> kDotHalfWidths = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 8};
constexpr int kDotBottom = kDotTop + 2 * static_cast<int>(kDotHalfWidths.size()) - 1;  // pixels

// Ghost start cell: nested square rings from the image edge inwards, one
// colour per pixel of inset.
constexpr std::array<int, 6> kStartRingColours = {kWhite,     kWhite,    kLightGrey,
                                                  kLightGrey, kDarkGrey, kDarkGrey};

// The fence: a dark grey frame just outside the block, which keeps the rim
// fills of the walls from running out of the block at its open sides.
constexpr int kFenceLow = kBlockLeft - 1;            // pixels
constexpr int kFenceHigh = kBlockLeft + kBlockSide;  // pixels

struct Point {
  int x, y;
};
struct Segment {
  Point from, to;
};

// A wall piece in its own frame: colour-8 lines (outline, mitres, core rows)
// and one fill seed per rim region.
struct WallShape {
  std::array<Segment, kMaxWallLines> lines;
  int lineCount;
  std::array<Point, 4> seeds;
  int seedCount;
};

// How a shape is laid into the cell: transposed (x and y swapped) first,
// then mirrored left to right and top to bottom.
struct Orientation {
  bool transpose, mirrorX, mirrorY;
};

// The core of a shape, the rectangle x1..x2, y1..y2 drawn as rows.
constexpr void AddCore(WallShape& shape, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y) shape.lines[shape.lineCount++] = {{x1, y}, {x2, y}};
}

// "5": the band from top to bottom.
constexpr WallShape MakeStraight() {
  WallShape shape{{{{{kNearOutline, kNearEdge}, {kNearOutline, kFarEdge}},
                    {{kFarOutline, kNearEdge}, {kFarOutline, kFarEdge}}}},
                  2,
                  {{{kNearRimFirst, kMiddle}, {kFarRimFirst, kMiddle}}},
                  2};
  AddCore(shape, kCoreFirst, kNearEdge, kCoreLast, kFarEdge);
  return shape;
}

// "7": the band from the left side to the middle, closed there by the
// outline with the rim turning along it.
constexpr WallShape MakeEnd() {
  WallShape shape{{{{{kNearEdge, kNearOutline}, {kMiddle, kNearOutline}},
                    {{kNearEdge, kFarOutline}, {kMiddle, kFarOutline}},
                    {{kMiddle, kNearOutline}, {kMiddle, kFarOutline}},
                    {{kCoreFirst, kNearRimLast}, {kMiddle - 1, kNearRimFirst}},
                    {{kCoreFirst, kFarRimFirst}, {kMiddle - 1, kFarRimLast}}}},
                  5,
                  {{{kNearEdge, kNearRimFirst}, {kCoreFirst, kMiddle}, {kNearEdge, kFarRimFirst}}},
                  3};
  AddCore(shape, kNearEdge, kCoreFirst, kCoreFirst - 1, kCoreLast);  // stops where the end's rim begins
  return shape;
}

// "1": the band turning from the right side down to the bottom side, the
// outline and rim running around the outer and the inner edge of the turn.
constexpr WallShape MakeCorner() {
  WallShape shape{{{{{kNearOutline, kNearOutline}, {kFarEdge, kNearOutline}},
                    {{kNearOutline, kNearOutline}, {kNearOutline, kFarEdge}},
                    {{kFarOutline, kFarOutline}, {kFarEdge, kFarOutline}},
                    {{kFarOutline, kFarOutline}, {kFarOutline, kFarEdge}},
                    {{kNearRimFirst, kNearRimFirst}, {kNearRimLast, kNearRimLast}},
                    {{kFarRimFirst, kFarRimFirst}, {kFarRimLast, kFarRimLast}}}},
                  6,
                  {{{kCoreLast, kNearRimFirst},
                    {kNearRimFirst, kCoreLast},
                    {kFarEdge, kFarRimFirst},
                    {kFarRimFirst, kFarEdge}}},
                  4};
  AddCore(shape, kCoreFirst, kCoreFirst, kFarEdge, kCoreLast);
  AddCore(shape, kCoreFirst, kCoreLast + 1, kCoreLast, kFarEdge);
  return shape;
}

constexpr WallShape kStraight = MakeStraight();
constexpr WallShape kEnd = MakeEnd();
constexpr WallShape kCorner = MakeCorner();

struct WallPiece {
  int code;  // the wall's cell code digit, the index into wallImage
  const WallShape* shape;
  Orientation orientation;
};

// In the order the images are made.
constexpr std::array<WallPiece, 10> kWallPieces = {{
    {1, &kCorner, {false, false, false}},  // right and down
    {2, &kCorner, {false, true, false}},   // left and down
    {3, &kCorner, {false, false, true}},   // up and right
    {4, &kCorner, {false, true, true}},    // up and left
    {5, &kStraight, {false, false, false}},
    {6, &kStraight, {true, false, false}},
    {7, &kEnd, {false, false, false}},  // from the left
    {8, &kEnd, {false, true, false}},   // from the right
    {9, &kEnd, {true, false, false}},   // from above
    {0, &kEnd, {true, false, true}},    // from below
}};

// The player facing one way: the open-mouth arc, the fill seed, the slit of
// the shut mouth and the top-left pixel of the eye.
struct PlayerPose {
  Image Sprites::*open;
  Image Sprites::*shut;
  double arcFrom, arcTo;  // degrees counterclockwise from +x
  Point seed;
  Segment slit[2];
  Point eye;
};

// clang-format off
constexpr std::array<PlayerPose, 4> kPlayerPoses = {{
    {&Sprites::playerRightImage, &Sprites::playerRightStepImage, 29.66, 332.37, {12, 12},
     {{{15, 14}, {29, 14}}, {{15, 15}, {29, 15}}}, {17, 7}},
    {&Sprites::playerUpImage, &Sprites::playerUpStepImage, 134.67, 54.46, {12, 23},
     {{{14, 15}, {14, 1}}, {{15, 15}, {15, 1}}}, {6, 10}},
    {&Sprites::playerDownImage, &Sprites::playerDownStepImage, 299.87, 236.84, {10, 10},
     {{{14, 30}, {14, 15}}, {{15, 30}, {15, 15}}}, {6, 15}},
    {&Sprites::playerLeftImage, &Sprites::playerLeftStepImage, 224.42, 144.20, {6, 6},
     {{{1, 14}, {15, 14}}, {{1, 15}, {15, 15}}}, {11, 6}},
}};
// clang-format on

// Pixel pictures: row y = 1 to 30, column x = 1 to 30; '.' is black.
using Picture = std::array<std::string_view, kImageSize>;
constexpr std::string_view kPictureColours = ".bgcrmnwdBGCRMyW";  // colour 0 to 15

// clang-format off

// A hunting ghost: round head, ringed eyes, five ragged tentacles.
constexpr Picture kGhostPicture = {{
    "..............................",
    "...........mmmmmmm............",
    ".........mmMMMMMMMmm..........",
    "........mMMMMMMMMMMMm.........",
    ".......mMMMMMMMMMMMMMm........",
    ".......mMmmmMMMMMmmmMm........",
    ".......mmwwwmMMMmwwwmm........",
    ".......mmw.wmMMMmw.wmm........",
    ".......mmwwwmMMMmwwwmm........",
    ".......mMmmmMMMMMmmmMm........",
    ".......mMMMMMMMMMMMMMm........",
    ".......mMMMMMMMMMMMMMm........",
    ".......mMMMMMMMMMMMMMm........",
    "......mMMMMMMMMMMMMMMMm.......",
    "......mMMMMMMMMMMMMMMMm.......",
    "......mMMMMMMMMMMMMMMMm.......",
    "......mMMMMMMMMMMMMMMMm.......",
    "......mMMMMMMMMMMMMMMMm.......",
    ".....mMMMMMMMMMMMMMMMMMm......",
    ".....mMMMMMMMMMMMMMMMMMm......",
    ".....mMMMMMMMMMMMMMMMMMm......",
    ".....mMMMMMMMMMMMMMMMMMm......",
    ".....mMMmMMMmMMMmMMMmMMm......",
    ".....mMm.mMm.mMm.mMm.mMm......",
    ".....mMm.mMm.mMm.mMm.mMm......",
    "......m..mMm..m..mMm..m.......",
    "..........m.......m...........",
    "..............................",
    "..............................",
    "..............................",
}};

// An edible ghost: a frowning face with a light rim.
constexpr Picture kEdibleGhostPicture = {{
    "..............................",
    "..............................",
    "..............................",
    "...........MMMMMMMM...........",
    "........MMMMMMMMMMMMMM........",
    "......MMMMMmmmmmmmmMMMMM......",
    ".....MMMmmmmmmmmmmmmmmMMM.....",
    "....MMmmmmmmmmmmmmmmmmmmMM....",
    "...MMmmmmmmmmmmmmmmmmmmmmMM...",
    "..MMmmmmmMMmmmmmmmmMMmmmmmMM..",
    "..MMmmmmMMMMmmmmmmMMMMmmmmMM..",
    ".MMmmmmmMMMMmmmmmmMMMMmmmmmMM.",
    ".MMmmmmmMMMMmmmmmmMMMMmmmmmMM.",
    ".MMmmmmmmMMmmmmmmmmMMmmmmmmMM.",
    ".MMmmmmmmmmmmmmmmmmmmmmmmmmMM.",
    ".MMmmmmmmmmmmmmmmmmmmmmmmmmMM.",
    ".MMmmmmmmmMMMMMMMMMMmmmmmmmMM.",
    "..MMmmmmMMMMMMMMMMMMMMmmmmMM..",
    "..MMmmmMMMmmmmmmmmmmMMMmmmMM..",
    "...MMmmmmmmmmmmmmmmmmmmmmMM...",
    "....MMmmmmmmmmmmmmmmmmmmMM....",
    ".....MMMmmmmmmmmmmmmmmMMM.....",
    "......MMMMMmmmmmmmmMMMMM......",
    "........MMMMMMMMMMMMMM........",
    "...........MMMMMMMM...........",
    "..............................",
    "..............................",
    "..............................",
    "..............................",
    "..............................",
}};

// A blood stain: spatter, thinning out from the middle.
constexpr Picture kBloodStainPicture = {{
    "..............................",
    "........r.....r...............",
    "..............................",
    "...........R......r..R........",
    "...............r.......R......",
    ".......r.rR.r..R...r....R.....",
    "...........R.....r.r..........",
    "..........R....RR.............",
    ".....R......rr.rRr.......r.R..",
    ".......rr.....rr.rR...........",
    "..R..R.R.Rr..rrr.rrr.R..rR....",
    ".......r.r.RRRrRrrrrr.....rR..",
    "...R.......RrrrRrR..rrr.......",
    "r.r..rrrrrrRRr.Rr.....r.......",
    "...r.R....rRrrrrrRrR...r....r.",
    "........RR.rRrRrr.RR.R.r......",
    "..R.R..rR.rrRRrrR.......R...r.",
    "........Rrrr.r..rrrr..........",
    "......rr....rRrr....rr........",
    "......r..r..rrr...rR..r.......",
    "r......R..r.Rrr..rRrr.........",
    ".R....r..Rr...rRr.r..rR.......",
    ".....R...r....r..R............",
    "..r.....r..........R..........",
    ".........r...rr...............",
    "......r......r...r............",
    "....R......r..r...............",
    "............r.................",
    "..............................",
    "..............................",
}};

// A blood splat: a dense, ragged splash with a few yellow flecks.
constexpr Picture kBloodSplatPicture = {{
    "...............rr.............",
    "..............................",
    "................r.............",
    "........r...r.rr.r.......r.r..",
    ".........r...r.rr...r....r..r.",
    "........r.r..rrrrr..r..rrr.rrr",
    "........rrrrrrrrrr.r.rrrrrr...",
    "....r...rrrrrrrrrrrrrrRrrrr...",
    "rr.r...rrrrrrrrRRrrrRRrrrrr.rr",
    ".rrrrrrrrrRrRrRrRrrrRRRrrrr..r",
    ".rrrrrrrrrrrryryrRrRrrRRrrrr..",
    ".rrrRrrrRRRRrrrrRrRRRrRrrrr.r.",
    ".rrrrrrrrrRRyRRyrrRrrRrrrrrrrr",
    "r.rrrrrRRRyRrRryrrrRRyRrrrr.r.",
    "...rrRrRRRrRRrrrryRrrRrrrr....",
    "....rrrRrrRrRrRrRRRrRrrr.r....",
    "..r.rrrrrrrrRrRRrrrrrrr.......",
    "......rrrrrrRrrrrRRrrr........",
    ".......rrrrrrrryrrrrrrr.......",
    "........rrrrrRyRRrrRrrrr.....r",
    "......rr.rrrrRrrrrrrrRrr....r.",
    "........rrRrRrrrrRrrrrrrr.....",
    "........rrRrRRRRrRRrrrrr..r...",
    "r........rrrrrrrrRrrrrr.......",
    "........rrrrrrrrrrrrr..rr.r...",
    "........rrrrrrrrrrrrr....r....",
    ".........rrrr..rrrr...........",
    ".......r..r........r..........",
    "............rr................",
    "...........r..................",
}};

// A power pill: a red shield with a yellow S.
constexpr Picture kPowerPillPicture = {{
    "..............................",
    "..............................",
    "..............................",
    "..rrrrrrrrrrrrrrrrrrrrrrrrrr..",
    ".rrrrrrrrrrrrrrrrrrrrrrrrrrrr.",
    "rrrrrrrrrrrrryyyyyrrrrrrrrrrrr",
    "rrrrrrrrrrryyyyyyyyrrrrrrrrrrr",
    "rrrrrrrrrryyyrrrryyyrrrrrrrrrr",
    "rrrrrrrrrryyrrrrrryyrrrrrrrrrr",
    "rrrrrrrrrryyrrrrrrrrrrrrrrrrrr",
    "rrrrrrrrrryyyrrrrrrrrrrrrrrrrr",
    "rrrrrrrrrrryyyyyrrrrrrrrrrrrrr",
    "rrrrrrrrrrrryyyyyyrrrrrrrrrrrr",
    ".rrrrrrrrrrrrryyyyyrrrrrrrrrr.",
    "..rrrrrrrrrrrrrrryyyrrrrrrrr..",
    "...rrrrrrrrrrrrrrryyrrrrrrr...",
    "....rrrrrryyrrrrrryyrrrrrr....",
    ".....rrrrryyyrrrryyyrrrrr.....",
    "......rrrrryyyyyyyyrrrrr......",
    ".......rrrrrryyyyyrrrrr.......",
    "........rrrrrrrrrrrrrr........",
    ".........rrrrrrrrrrrr.........",
    "...........rrrrrrrr...........",
    ".............rrrr.............",
    "..............rr..............",
    "..............................",
    "..............................",
    "..............................",
    "..............................",
    "..............................",
}};

// A block: an octagonal brown boulder with a red rim and speckles.
constexpr Picture kBlockPicture = {{
    "........rrrrrrrrrrrrrr........",
    ".......rrrrrrrrrrrrrrrr.......",
    "......rrrnnndndrnnnnnrrr......",
    ".....rrrnnnnnnnnnnnRnnrrr.....",
    "....rrrrnnnnnnnnnnnrnnnrrr....",
    "...rrrnndnnnnnndnnrrnnnnrrr...",
    "..rrrnnnnnnnnnnnnnnnnnrrnrrr..",
    ".rrrnnnnnnnnnnnnnnRnnnnnnnrrr.",
    "rrrndnnRnnnnnnnnnndnnnnnnnnrrr",
    "rrnnnnnnnnnnnnnnndnnnnnndnnnrr",
    "rrnnnnnnnnnnnnnndndnnnnnrnnnrr",
    "rrnnnndnnnnRnnrnnnnndnndnnnnrr",
    "rrnnnnnndnrndRnRnnnndnnnnnnnrr",
    "rrnnnnnndnnndnnnnnnnnndnnnnnrr",
    "rrnnnnnnnnrnnnnnRnnnnnnnnnnnrr",
    "rrnnnnnnnnndnnnnnnnrnnnnnnnnrr",
    "rrndnnnnnnndnnnnnnnnnndndnnnrr",
    "rrnnnnrnnnnnrnndnnRnnnnnnnRrrr",
    "rrnnnrnnnnnnnnnnnnnnnnnnnnnnrr",
    "rrnnnnRnnnnnnndnnnnnnnrdnnnnrr",
    "rrrnnnnnnnnnnnnnnnnnnnnndnnnrr",
    "rrrnnnnnnnnnnnnndnnnnnnnrndrrr",
    ".rrrndnnnnnnnnnnnnnndnnnnnrrr.",
    "..rrrdnnnnnnnnnnnnnnnnnnnrrr..",
    "...rrrnnnnnnnndnnnnnnnrnrrr...",
    "....rrrnnnnnnnnnndnrndnrrr....",
    ".....rrrnnnnnnnnnnndnnrrr.....",
    "......rrrnndnnnnnnnnnrrr......",
    ".......rrrrrrrrrrrrrrrr.......",
    "........rrrrrrrrrrrrrr........",
}};
// clang-format on

Point Place(Point p, Orientation o) {
  if (o.transpose) p = {p.y, p.x};
  if (o.mirrorX) p.x = kMirror - p.x;
  if (o.mirrorY) p.y = kMirror - p.y;
  return {kBlockLeft - 1 + p.x, kBlockTop - 1 + p.y};
}

// Screen position of image pixel (x, y).
Point OnBlock(int x, int y) { return {kBlockLeft - 1 + x, kBlockTop - 1 + y}; }

void DrawLine(Segment s, int colour) {
  const Point from = OnBlock(s.from.x, s.from.y), to = OnBlock(s.to.x, s.to.y);
  Machine().Line(from.x, from.y, to.x, to.y, colour);
}

// Captures the drawn block as the image and erases the block with it.
void Keep(Image& image) {
  image = Machine().Capture(kBlockLeft, kBlockTop);
  Machine().PutImage(kBlockLeft, kBlockTop, image, CopyMode::ExclusiveOr);
}

void DrawFence(int colour) {
  Machine().Line(kFenceLow, kFenceLow, kFenceHigh, kFenceLow, colour);
  Machine().Line(kFenceLow, kFenceHigh, kFenceHigh, kFenceHigh, colour);
  Machine().Line(kFenceLow, kFenceLow, kFenceLow, kFenceHigh, colour);
  Machine().Line(kFenceHigh, kFenceLow, kFenceHigh, kFenceHigh, colour);
}

// Outline, mitres and core in dark grey, then each rim region filled with
// light grey up to the dark grey around it.
void DrawWall(const WallPiece& piece) {
  const WallShape& shape = *piece.shape;
  for (int i = 0; i < shape.lineCount; ++i) {
    const Point from = Place(shape.lines[i].from, piece.orientation);
    const Point to = Place(shape.lines[i].to, piece.orientation);
    Machine().Line(from.x, from.y, to.x, to.y, kWallLine);
  }
  for (int i = 0; i < shape.seedCount; ++i) {
    const Point seed = Place(shape.seeds[i], piece.orientation);
    Machine().FloodFill(seed.x, seed.y, kWallRim, kWallLine);
  }
}

void DrawWalls() {
  DrawFence(kWallLine);
  for (const WallPiece& piece : kWallPieces) {
    DrawWall(piece);
    Keep(game.sprites->wallImage[piece.code]);
  }
  DrawFence(kBlack);
}

void DrawEye(Point eye) {
  for (int dy = 0; dy < kEyeSide; ++dy) {
    for (int dx = 0; dx < kEyeSide; ++dx) {
      const Point p = OnBlock(eye.x + dx, eye.y + dy);
      Machine().Plot(p.x, p.y, kEyeColour);
    }
  }
}

// The open mouth is the sector the arc leaves out; the shut mouth is a full
// disc with a two-pixel slit from the centre to the facing edge.
void DrawPlayers() {
  const Point centre = OnBlock(kPlayerCentre, kPlayerCentre);
  for (const PlayerPose& pose : kPlayerPoses) {
    const Point seed = OnBlock(pose.seed.x, pose.seed.y);
    Machine().Arc(centre.x, centre.y, kPlayerRadius, pose.arcFrom, pose.arcTo, kPlayerColour);
    Machine().FloodFill(seed.x, seed.y, kPlayerColour, kPlayerColour);
    DrawEye(pose.eye);
    Keep((*game.sprites).*pose.open);

    Machine().Circle(centre.x, centre.y, kPlayerRadius, kPlayerColour);
    Machine().FloodFill(seed.x, seed.y, kPlayerColour, kPlayerColour);
    for (const Segment& line : pose.slit) DrawLine(line, kSlitColour);
    DrawEye(pose.eye);
    Keep((*game.sprites).*pose.shut);
  }
}

// The diamond, row by row: each row's left half and right half in their
// colours, the upper half in the dark pair and the lower half in the light.
void DrawDot(int upperLeft, int upperRight, int lowerLeft, int lowerRight) {
  const int rows = static_cast<int>(kDotHalfWidths.size());
  for (int i = 0; i < rows; ++i) {
    for (int y : {kDotTop + i, kDotBottom - i}) {
      const bool upper = y < kDotTop + rows;
      const int half = kDotHalfWidths[i];
      DrawLine({{kDotMiddleLeft - half + 1, y}, {kDotMiddleLeft, y}}, upper ? upperLeft : lowerLeft);
      DrawLine({{kDotMiddleLeft + 1, y}, {kDotMiddleLeft + half, y}}, upper ? upperRight : lowerRight);
    }
  }
}

void DrawGhostStart() {
  for (int inset = 0; inset < static_cast<int>(kStartRingColours.size()); ++inset) {
    const int low = kNearEdge + inset, high = kFarEdge - inset, colour = kStartRingColours[inset];
    DrawLine({{low, low}, {high, low}}, colour);
    DrawLine({{low, high}, {high, high}}, colour);
    DrawLine({{low, low}, {low, high}}, colour);
    DrawLine({{high, low}, {high, high}}, colour);
  }
}

void DrawPicture(const Picture& picture) {
  for (int y = 1; y <= kBlockSide; ++y) {
    for (int x = 1; x <= kBlockSide; ++x) {
      const auto colour = kPictureColours.find(picture[y - 1][x - 1]);
      if (colour == kBlack) continue;  // the block is black already
      const Point p = OnBlock(x, y);
      Machine().Plot(p.x, p.y, static_cast<int>(colour));
    }
  }
}

void DrawPictureImage(const Picture& picture, Image& image) {
  DrawPicture(picture);
  Keep(image);
}

}  // namespace

void BuildSprites() {
  Sprites& sprites = *game.sprites;
  Machine().ClearScreen();
  DrawWalls();
  DrawPlayers();
  DrawDot(kBlue, kCyan, kLightBlue, kLightCyan);
  Keep(sprites.dotImage);
  DrawDot(kCyan, kBlue, kLightCyan, kLightBlue);
  Keep(sprites.dotBlinkImage);
  DrawPictureImage(kGhostPicture, sprites.ghostImage);
  DrawGhostStart();
  Keep(sprites.ghostStartImage);
  DrawPictureImage(kBloodStainPicture, sprites.bloodStainImage);
  DrawPictureImage(kPowerPillPicture, sprites.powerPillImage);
  DrawPictureImage(kEdibleGhostPicture, sprites.edibleGhostImage);
  DrawPictureImage(kBloodSplatPicture, sprites.bloodSplatImage);
  DrawPictureImage(kBlockPicture, sprites.blockImage);
  sprites.blankImage = Machine().Capture(kBlockLeft, kBlockTop);
  Machine().ClearScreen();
}
