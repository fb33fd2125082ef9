/*
 * Turns a level file's bytes into a Field and back, and changes single cells while keeping the
 * walls joined. Reading runs one pass of a LineReader, which writes codes as they come and counts
 * whatever did not fit; those counts become the message and decide whether the file was standard.
 * Placing a thing may also change the four cells beside it, and for a single thing a cell
 * anywhere. Rows and columns count from 1.
 */
#include "edit_field.h"

#include <vector>

#include "maze/directions.h"
#include "maze/grid.h"
#include "wall_pieces.h"

namespace {

constexpr unsigned char kEndOfFileMark = 26;  // the DOS end-of-file byte, harmless as the last byte
constexpr const char* kLineEnd = "\r\n";

// A cell off the field reads as kCellNeverWritten, so a border cell can be picked like any other.
char CodeBeside(const Field& field, Cell cell, const Direction& way) {
  const Cell next{cell.column + way.dc, cell.row + way.dr};
  return IsInField(next.column, next.row) ? field.At(next) : kCellNeverWritten;
}

// The reading of a file's lines into a field, counting what did not fit.
class LineReader {
 public:
  explicit LineReader(Field& field) : field_(field) {
    // Floor goes in first, so the cells a short line or a short file never reaches already hold
    // what they should.
    for (int row = 1; row <= kFieldRows; ++row) {
      for (int column = 1; column <= kFieldColumns; ++column) field_.codes[row][column] = kCellFloor;
    }
  }

  void Read(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      const bool last = i + 1 == bytes.size();
      // The test for the last byte keeps the look ahead inside the bytes; a carriage return at the
      // very end counts as a lone line end.
      if (byte == '\r' && !last && bytes[i + 1] == '\n') {
        ++i;
        EndLine();
      } else if (byte == '\r' || byte == '\n') {
        ++loneLineEnds_;
        EndLine();
      } else if (IsCellCodeByte(byte)) {
        Code(static_cast<char>(byte));
      } else if (!(byte == kEndOfFileMark && last)) {
        Odd();
      }
    }
    // Ends a last line that lacks its line end. After a final CR LF both tests fail, so no extra
    // line is counted.
    if (column_ > 0 || lineHasBytes_) EndLine();
    // Rows never begun are missing entirely: an empty file counts 15 times 21, or 315 cells.
    for (; row_ <= kFieldRows; ++row_) missingCells_ += kFieldColumns;
  }

  // What was left out or added; empty when the bytes were a standard level.
  std::string Dropped() const {
    // A missing last line end and a final end-of-file byte have no counter, so they leave the text
    // empty and the level standard.
    std::vector<std::string> parts;
    auto count = Counted;
    if (oddBytes_ > 0)
      parts.push_back(count(oddBytes_, "byte that is no cell code", "bytes that are no cell code"));
    if (loneLineEnds_ > 0) parts.push_back("lines ended by a line feed or carriage return alone");
    if (codesPastColumn_ > 0)
      parts.push_back(count(codesPastColumn_, "code past column 21", "codes past column 21"));
    if (linesPastRow_ > 0) parts.push_back(count(linesPastRow_, "line past row 15", "lines past row 15"));
    if (missingCells_ > 0)
      parts.push_back(
          count(missingCells_, "missing cell made empty floor", "missing cells made empty floor"));
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
  }

 private:
  bool InField() const { return row_ <= kFieldRows; }

  void Code(char code) {
    // Set before the row test, so that EndLine can tell a line with content past row 15 from an
    // empty one.
    lineHasBytes_ = true;
    if (!InField()) return;
    if (column_ == kFieldColumns) {
      ++codesPastColumn_;
      return;
    }
    field_.codes[row_][++column_] = code;
  }

  void Odd() {
    lineHasBytes_ = true;
    // Past row 15 the line as a whole is counted, not its separate bytes.
    if (InField()) ++oddBytes_;
  }

  void EndLine() {
    if (InField()) {
      // A line of 18 codes adds 3 missing cells; codes past column 21 do not raise column_, so
      // this never goes below zero.
      missingCells_ += kFieldColumns - column_;
    } else if (lineHasBytes_) {
      ++linesPastRow_;
    }
    ++row_;
    column_ = 0;
    lineHasBytes_ = false;
  }

  Field& field_;
  int row_ = 1;
  int column_ = 0;  // the last column written in the row
  bool lineHasBytes_ = false;
  int oddBytes_ = 0;
  int loneLineEnds_ = 0;
  int codesPastColumn_ = 0;
  int linesPastRow_ = 0;
  int missingCells_ = 0;
};

void PickPiecesBeside(Field& field, Cell cell) {
  // Only direct neighbours that are already walls change; the new picks do not spread further.
  for (const Direction& way : kDirections) {
    const Cell next{cell.column + way.dc, cell.row + way.dr};
    if (IsInField(next.column, next.row) && IsWallPiece(field.At(next)))
      field.At(next) = PickPieceAt(field, next);
  }
}

}  // namespace

ReadField FieldFromBytes(std::string_view bytes) {
  ReadField read;
  LineReader reader(read.field);
  reader.Read(bytes);
  read.dropped = reader.Dropped();
  read.standard = read.dropped.empty();
  return read;
}

std::string BytesOfField(const Field& field) {
  std::string bytes;
  for (int row = 1; row <= kFieldRows; ++row) {
    // Column 1 is where the row's codes begin. Each line is 21 codes and 2 line end bytes, so the
    // result has 345 bytes.
    bytes.append(&field.codes[row][1], kFieldColumns);
    bytes += kLineEnd;
  }
  return bytes;
}

Field NewField() {
  Field field;
  for (int row = 1; row <= kFieldRows; ++row) {
    for (int column = 1; column <= kFieldColumns; ++column) {
      const bool across = row == 1 || row == kFieldRows;
      const bool down = column == 1 || column == kFieldColumns;
      field.codes[row][column] = across ? '6' : down ? '5' : kCellDot;
    }
  }
  // The corners come last because the loop has given them the '6' of the top and bottom rows.
  field.codes[1][1] = '1';
  field.codes[1][kFieldColumns] = '2';
  field.codes[kFieldRows][1] = '3';
  field.codes[kFieldRows][kFieldColumns] = '4';
  return field;
}

void EmptyEvery(Field& field, char code) {
  for (int row = 1; row <= kFieldRows; ++row) {
    for (int column = 1; column <= kFieldColumns; ++column) {
      if (field.codes[row][column] == code) field.codes[row][column] = kCellFloor;
    }
  }
}

char PickPieceAt(const Field& field, Cell cell) {
  auto beside = [&field, cell](char direction) { return CodeBeside(field, cell, *DirectionOf(direction)); };
  return PickWallPiece({beside(kLeft), beside(kRight), beside(kUp), beside(kDown)}, field.At(cell));
}

void PlaceThing(Field& field, Cell cell, char thing) {
  // The old code is kept because the test for a removed wall needs it after the cell is
  // overwritten.
  const char before = field.At(cell);
  // Emptying must precede the placing, or the new home cell or ghost start would be erased with
  // the old.
  if (thing == kCellHome || thing == kCellGhostStart) EmptyEvery(field, thing);
  field.At(cell) = thing == kPickedWall ? PickPieceAt(field, cell) : thing;
  const bool wallRemoved = IsWallPiece(before) && !IsWallPiece(field.At(cell));
  // Putting a digit over a dot or another wall meets neither condition, so the neighbours stay;
  // putting a dot over a wall picks them again.
  if (thing == kPickedWall || wallRemoved) PickPiecesBeside(field, cell);
}
