// The line and column scan of a level file. It walks the bytes with the
// loader's own two counters, so that it knows which byte wrote each grid
// cell, and with the file's line and column, so that every finding about the
// format points at the byte an author has to change.
#include <string>
#include <vector>

#include "check_parts.h"
#include "flow/numbers.h"

namespace {

constexpr unsigned char kFirstCode = '0';  // cell codes are the bytes "0" to "H"
constexpr unsigned char kLastCode = 'H';
constexpr unsigned char kEndOfFileMark = 26;   // the DOS end-of-file byte, harmless as the last byte
constexpr double kHalfRow = 0.5;               // rows: what one separator moves the loader down
constexpr int kLastGridIndex = kGridSize - 1;  // rows and columns 0 to 30

bool IsCellCode(unsigned char byte) { return byte >= kFirstCode && byte <= kLastCode; }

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
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      auto byte = static_cast<unsigned char>(bytes[i]);
      bool crlf = byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
      if (crlf) ++i;
      Byte(byte, crlf, i + 1 == bytes.size());
    }
    if (current_.codes > 0 || current_.splitColumn > 0) lines_.push_back(current_);
    JudgeLines();
  }

 private:
  void Byte(unsigned char byte, bool crlf, bool last) {
    ++column_;
    ++loaderColumn_;
    if (IsCellCode(byte)) return Code(byte);
    loaderRow_ += crlf ? 2 * kHalfRow : kHalfRow;
    loaderColumn_ = 0;
    if (crlf) return EndLine();
    if (byte == '\n' || byte == '\r') return LoneLineEnd(byte);
    if (byte == kEndOfFileMark && last) return;
    if (current_.splitColumn == 0) {
      current_.splitColumn = column_;
      current_.splitByte = byte;
    }
  }

  void Code(unsigned char byte) {
    ++current_.codes;
    int row = RoundHalfEven(loaderRow_);
    if (row > kLastGridIndex || loaderColumn_ > kLastGridIndex) return;
    scan_.source[row][loaderColumn_] = {line_, column_};
    if (byte == kCellTunnel) scan_.tunnelEnds.push_back({loaderColumn_, row});
    if (byte == kCellHome) {
      scan_.homeCells.push_back({loaderColumn_, row});
      scan_.homeBytes.push_back({line_, column_});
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
    findings_.push_back({line, column, true, std::move(message), std::nullopt});
  }

  ScannedFile& scan_;
  std::vector<Finding>& findings_;
  std::vector<LineInfo> lines_;
  LineInfo current_{1};
  int line_ = 1;          // the file's line of the byte
  int column_ = 0;        // the byte's place in its line
  double loaderRow_ = 1;  // the loader's row counter
  int loaderColumn_ = 0;  // the loader's column counter
  bool loneEndReported_ = false;
};

}  // namespace

void ScanLines(std::string_view bytes, ScannedFile& scan, std::vector<Finding>& findings) {
  Scanner(scan, findings).Run(bytes);
}
