/*
 * Reads the active worksheet of a workbook into a map from 1-based (row, column) to text.
 * readSheet picks the reader by extension: .xls goes through libfreexl cell by cell, and anything
 * else is opened as an .xlsx zip package. For .xlsx, workbook.xml gives the sheet list and active
 * tab, the relationships part maps the active sheet's id to its XML part, and sharedStrings.xml
 * supplies the text table. The sheet part is then walked with expat through the XmlWalk callbacks.
 * Every failure throws SheetError naming the file.
 */
#include "platform/sheet/sheet_reader.h"

#include <expat.h>
#include <freexl.h>
#include <zip.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace bjadi::sheet {

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A member of the .xlsx package, or nothing when it is not there.
std::optional<std::string> member(zip_t* z, const std::string& name) {
  zip_stat_t st;
  // zip_stat gives the uncompressed size, so the member is read in one call; a short read counts
  // as missing.
  if (zip_stat(z, name.c_str(), 0, &st) != 0) return std::nullopt;
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> f(zip_fopen(z, name.c_str(), 0), zip_fclose);
  if (!f) return std::nullopt;
  std::string data(size_t(st.size), '\0');
  if (zip_fread(f.get(), data.data(), st.size) != zip_int64_t(st.size)) return std::nullopt;
  return data;
}

// Walks an XML text: start(name, attributes), text, end(name). Names lose
// their namespace prefix. False when the XML is damaged.
struct XmlWalk {
  // Any callback left empty makes walkXml ignore that event.
  std::function<void(const std::string&, const std::map<std::string, std::string>&)> start;
  std::function<void(const std::string&)> end;
  std::function<void(std::string_view)> text;
};

std::string localName(const char* n) {
  const char* colon = std::strrchr(n, ':');
  // Only the text after the last colon is kept, so "x:row" and "row" both become "row".
  return colon ? colon + 1 : n;
}

bool walkXml(const std::string& xml, XmlWalk& walk) {
  std::unique_ptr<std::remove_pointer_t<XML_Parser>, void (*)(XML_Parser)> p(XML_ParserCreate("UTF-8"), XML_ParserFree);
  XML_SetUserData(p.get(), &walk);
  XML_SetElementHandler(
      p.get(),
      [](void* data, const XML_Char* name, const XML_Char** atts) {
        auto* w = static_cast<XmlWalk*>(data);
        if (!w->start) return;
        std::map<std::string, std::string> a;
        // expat passes attributes as a null-terminated array of name/value pairs; if two names
        // share a local name, the later value wins.
        for (int i = 0; atts[i]; i += 2) a[localName(atts[i])] = atts[i + 1];
        w->start(localName(name), a);
      },
      [](void* data, const XML_Char* name) {
        auto* w = static_cast<XmlWalk*>(data);
        if (w->end) w->end(localName(name));
      });
  XML_SetCharacterDataHandler(p.get(), [](void* data, const XML_Char* s, int len) {
    auto* w = static_cast<XmlWalk*>(data);
    if (w->text) w->text(std::string_view(s, size_t(len)));
  });
  // The whole document is parsed in one call marked as final.
  return XML_Parse(p.get(), xml.data(), int(xml.size()), 1) == XML_STATUS_OK;
}

// "B12" -> (12, 2).
std::pair<int, int> cellAddress(const std::string& ref) {
  // Letters give the 1-based column and digits the row, e.g. "AA3" gives column 1*26+1 = 27 and
  // row 3. A reference with no letters or digits gives 0, which the sheet walk skips.
  int col = 0, row = 0;
  size_t i = 0;
  for (; i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i])); ++i)
    col = col * 26 + (std::toupper(static_cast<unsigned char>(ref[i])) - 'A' + 1);
  for (; i < ref.size() && std::isdigit(static_cast<unsigned char>(ref[i])); ++i) row = row * 10 + (ref[i] - '0');
  return {row, col};
}

SheetCells readXlsx(const std::filesystem::path& file) {
  const std::string name = file.string();
  int error = 0;
  std::unique_ptr<zip_t, int (*)(zip_t*)> z(zip_open(name.c_str(), ZIP_RDONLY, &error), zip_close);
  if (!z) throw SheetError(name + " bukan file Excel (.xlsx) atau rusak");
  // need throws for a required member, while the optional shared strings part uses member
  // directly.
  auto need = [&](const std::string& path) {
    std::optional<std::string> m = member(z.get(), path);
    if (!m) throw SheetError(name + " rusak: " + path + " tidak ada");
    return *m;
  };
  auto damaged = [&](const std::string& path) { return SheetError(name + " rusak: " + path + " tidak terbaca"); };

  // The active sheet: workbook.xml names the sheets in order and the active
  // tab; the relations give each sheet's part.
  int activeTab = 0;
  std::vector<std::string> sheetIds;
  XmlWalk wb;
  wb.start = [&](const std::string& n, const std::map<std::string, std::string>& a) {
    // atoi yields 0 for text that is not a number.
    if (n == "workbookView" && a.count("activeTab")) activeTab = std::atoi(a.at("activeTab").c_str());
    // "r:id" arrives as "id" once its prefix is dropped; ids keep document order, so index
    // activeTab selects the active sheet.
    if (n == "sheet" && a.count("id")) sheetIds.push_back(a.at("id"));
  };
  if (!walkXml(need("xl/workbook.xml"), wb)) throw damaged("xl/workbook.xml");
  if (sheetIds.empty()) throw SheetError(name + " tidak berisi sheet");
  // An active tab out of range falls back to the first sheet.
  if (activeTab < 0 || size_t(activeTab) >= sheetIds.size()) activeTab = 0;
  std::string target;
  XmlWalk rels;
  rels.start = [&](const std::string& n, const std::map<std::string, std::string>& a) {
    if (n == "Relationship" && a.count("Id") && a.at("Id") == sheetIds[size_t(activeTab)] && a.count("Target"))
      target = a.at("Target");
  };
  if (!walkXml(need("xl/_rels/workbook.xml.rels"), rels)) throw damaged("xl/_rels/workbook.xml.rels");
  if (target.empty()) throw SheetError(name + " rusak: sheet aktif tidak ditemukan");
  // A target starting with a slash is package-absolute; any other is relative to xl/, e.g.
  // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
  const std::string sheetPart = target.front() == '/' ? target.substr(1) : "xl/" + target;

  std::vector<std::string> shared;
  // A workbook without shared strings is accepted; its "s" cells then read as empty.
  if (std::optional<std::string> sst = member(z.get(), "xl/sharedStrings.xml")) {
    bool inText = false, inPhonetic = false;
    XmlWalk w;
    w.start = [&](const std::string& n, const std::map<std::string, std::string>&) {
      // Each si opens a new entry so indexes follow document order, and several t runs inside one
      // si are joined.
      if (n == "si") shared.emplace_back();
      if (n == "rPh") inPhonetic = true;
      // Text inside a phonetic run is left out.
      if (n == "t") inText = !inPhonetic;
    };
    w.end = [&](const std::string& n) {
      if (n == "t") inText = false;
      if (n == "rPh") inPhonetic = false;
    };
    w.text = [&](std::string_view s) {
      // expat may deliver one text node in several pieces, so they are appended.
      if (inText && !shared.empty()) shared.back().append(s);
    };
    if (!walkXml(*sst, w)) throw damaged("xl/sharedStrings.xml");
  }

  SheetCells out;
  std::pair<int, int> at;
  std::string type, value;
  bool inValue = false;
  XmlWalk w;
  w.start = [&](const std::string& n, const std::map<std::string, std::string>& a) {
    if (n == "c") {
      // A missing r attribute gives (0, 0), which the end handler skips.
      at = cellAddress(a.count("r") ? a.at("r") : "");
      type = a.count("t") ? a.at("t") : "";
      value.clear();
    } else if (n == "v" || n == "t") {
      inValue = true;
    }
  };
  w.end = [&](const std::string& n) {
    if (n == "v" || n == "t") inValue = false;
    // Only the closing c stores a cell, once its value text is complete.
    if (n != "c" || at.first < 1 || at.second < 1) return;
    if (type == "s") {
      // An index past the table stores an empty string; shared-string cells are stored even when
      // empty, unlike the other types.
      const size_t i = size_t(std::strtoul(value.c_str(), nullptr, 10));
      out.cells[at] = i < shared.size() ? shared[i] : std::string();
    } else if (!value.empty()) {
      out.cells[at] = value;
    }
  };
  w.text = [&](std::string_view s) {
    if (inValue) value.append(s);
  };
  if (!walkXml(need(sheetPart), w)) throw damaged(sheetPart);
  return out;
}

SheetCells readXls(const std::filesystem::path& file) {
  const std::string name = file.string();
  const void* h = nullptr;
  // The Closer frees the handle on every exit, throws included, because it holds h by reference
  // and freexl_open fills it.
  struct Closer {
    const void*& h;
    ~Closer() {
      if (h) freexl_close(h);
    }
  } closer{h};
  if (freexl_open(name.c_str(), &h) != FREEXL_OK) throw SheetError(name + " bukan file Excel (.xls) atau rusak");
  unsigned short active = 0;
  // If the active sheet cannot be read, the first sheet is used.
  if (freexl_get_active_worksheet(h, &active) != FREEXL_OK) active = 0;
  if (freexl_select_active_worksheet(h, active) != FREEXL_OK) throw SheetError(name + " tidak berisi sheet");
  unsigned int rows = 0;
  unsigned short cols = 0;
  if (freexl_worksheet_dimensions(h, &rows, &cols) != FREEXL_OK) throw SheetError(name + " rusak");
  SheetCells out;
  for (unsigned r = 0; r < rows; ++r) {
    for (unsigned short c = 0; c < cols; ++c) {
      FreeXL_CellValue v;
      // freexl counts rows and columns from 0; the map counts from 1.
      if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK) throw SheetError(name + " rusak di baris " + std::to_string(r + 1));
      std::string text;
      switch (v.type) {
        case FREEXL_CELL_INT: text = std::to_string(v.value.int_value); break;
        case FREEXL_CELL_DOUBLE: {
          char buf[64];
          // %.15g keeps up to 15 significant digits and drops trailing zeros, e.g. 45123.5 stays
          // "45123.5".
          std::snprintf(buf, sizeof buf, "%.15g", v.value.double_value);
          text = buf;
          break;
        }
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME: text = v.value.text_value ? v.value.text_value : ""; break;
        // Here continue skips to the next column, so cells of other types store nothing.
        default: continue;
      }
      if (!text.empty()) out.cells[{int(r) + 1, int(c) + 1}] = text;
    }
  }
  return out;
}

}  // namespace

SheetCells readSheet(const std::filesystem::path& file) {
  std::error_code ec;
  // The error_code overload keeps a missing or unreadable path from throwing filesystem_error;
  // directories are rejected as well.
  if (!std::filesystem::is_regular_file(file, ec)) throw SheetError(file.string() + " tidak ketemu");
  // The extension is compared case-insensitively; anything but .xls, including no extension, goes
  // to the .xlsx reader.
  const std::string ext = lower(file.extension().string());
  if (ext == ".xls") return readXls(file);
  return readXlsx(file);
}

}  // namespace bjadi::sheet
