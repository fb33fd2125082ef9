// The line and column scan of a level file. It walks the bytes with the
// file's line and column, so that every finding about the format points at
// the byte an author has to change, and then with the loader's own walk, so
// that it knows which byte wrote each grid cell.
#include <string>
#include <vector>

#include "check_parts.h"
#include "maze/level_loader.h"

namespace {

constexpr unsigned char kEndOfFileMark = 26;  // the DOS end-of-file byte, harmless as the last byte

// One line of the file as the scan saw it.
struct LineInfo {
  int line = 0;
  int codes = 0;        // cell codes on the line
  int splitColumn = 0;  // first separator inside the line; 0 = none
  unsigned char splitByte = 0;
};

std::string ByteName(unsigned char byte) {
  if (byte == ' ') return "a blank";
  if (byte == '\t') return "a tab";
  if (byte > ' ' && byte < 127) return std::string("\"") + static_cast<char>(byte) + "\"";
  return "byte " + std::to_string(byte);
}

class Scanner {
 public:
  Scanner(ScannedFile& scan, std::vector<Finding>& findings) : scan_(scan), findings_(findings) {}

  void Run(std::string_view bytes) {
    positions_.resize(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      auto byte = static_cast<unsigned char>(bytes[i]);
      bool crlf = byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
      positions_[i] = {line_, column_ + 1};
      if (crlf) ++i;
      Byte(byte, crlf, i + 1 == bytes.size());
    }
    if (current_.codes > 0 || current_.splitColumn > 0) lines_.push_back(current_);
    JudgeLines();
    WalkCellCodes(bytes, [this](const PlacedCode& placed) { Place(placed); });
  }

 private:
  void Byte(unsigned char byte, bool crlf, bool last) {
    ++column_;
    if (IsCellCodeByte(byte)) {
      ++current_.codes;
      return;
    }
    if (crlf) return EndLine();
    if (byte == '\n' || byte == '\r') return LoneLineEnd(byte);
    if (byte == kEndOfFileMark && last) return;
    if (current_.splitColumn == 0) {
      current_.splitColumn = column_;
      current_.splitByte = byte;
    }
  }

  // A code where the loader stores it, with the file position of its byte.
  void Place(const PlacedCode& placed) {
    const FilePosition at = positions_[placed.offset];
    const Cell cell{placed.column, placed.gridRow};
    scan_.source[cell.row][cell.column] = at;
    if (placed.code == kCellTunnel) scan_.tunnelEnds.push_back(cell);
    if (placed.code == kCellHome) {
      scan_.homeCells.push_back(cell);
      scan_.homeBytes.push_back(at);
    }
  }

  void EndLine() {
    lines_.push_back(current_);
    ++line_;
    column_ = 0;
    current_ = LineInfo{line_};
  }

  void LoneLineEnd(unsigned char byte) {
    if (!loneEndReported_) {
      std::string name = byte == '\n' ? "a line feed" : "a carriage return";
      ReportError(line_, column_,
                  "line ended by " + name +
                      " alone: the game moves down only half a row for it, so lines "
                      "overwrite one another; end every line with CR LF");
      loneEndReported_ = true;
    }
    EndLine();
  }

  void JudgeLines() {
    std::size_t rows = lines_.size();
    while (rows > 0 && lines_[rows - 1].codes == 0 && lines_[rows - 1].splitColumn == 0) --rows;
    for (std::size_t k = 0; k < rows && k < kFieldRows; ++k) JudgeLine(lines_[k]);
    if (rows > kFieldRows) {
      ReportError(lines_[kFieldRows].line, 1,
                  "lines after line 15 lie outside the field (rows 1 to 15) and are "
                  "never shown or entered");
    } else if (rows < kFieldRows) {
      int next = rows == 0 ? 1 : lines_[rows - 1].line + 1;
      ReportError(
          next, 1,
          "the file ends after " + std::to_string(rows) + " rows; the field has 15 rows of 21 cell codes");
    }
  }

  void JudgeLine(const LineInfo& info) {
    if (info.splitColumn > 0) {
      ReportError(info.line, info.splitColumn,
                  ByteName(info.splitByte) +
                      " splits the line: the rest of it lands half a row further down, "
                      "from column 1 (write empty floor as \"D\")");
    } else if (info.codes < kFieldColumns) {
      ReportError(info.line, info.codes + 1,
                  "the line has " + std::to_string(info.codes) + " cell codes; a row needs 21");
    } else if (info.codes > kFieldColumns) {
      ReportError(info.line, kFieldColumns + 1,
                  "codes from column 22 on lie outside the field (columns 1 to 21) and "
                  "are never shown or entered");
    }
  }

  // A finding about the file's format: at a byte, about no grid cell.
  void ReportError(int line, int column, std::string message) {
    findings_.push_back({line, column, true, std::move(message), std::nullopt, {}});
  }

  ScannedFile& scan_;
  std::vector<Finding>& findings_;
  std::vector<LineInfo> lines_;
  LineInfo current_{1};
  std::vector<FilePosition> positions_;  // the file position of each byte, by its offset
  int line_ = 1;                         // the file's line of the byte
  int column_ = 0;                       // the byte's place in its line
  bool loneEndReported_ = false;
};

}  // namespace

void ScanLines(std::string_view bytes, ScannedFile& scan, std::vector<Finding>& findings) {
  Scanner(scan, findings).Run(bytes);
}
