// What the two tag screens share: the line shape and grid, the stock check
// window (Tab) and the save.
#pragma once

#include <string>
#include <string_view>

#include "counting/tag_store.h"
#include "entry/entry_grid.h"

namespace bjadi::counting {

using entry::Line;
using entry::Lines;

// Elements of a tag line.
enum TagCol { NO = 1, KODE = 2, NAMA = 3, GD = 4, LINE = 5, BOX = 6, PAK = 7, PCS = 8, QTY = 9 };

// A blank line numbered n with the given warehouse and location.
Line blankTagLine(int n, const std::string& gudang = std::string(4, ' '),
                  const std::string& lokasi = std::string(6, ' '));
Line gridLine(int n, const TagLine& tag, const std::string& nama);
TagLine tagLine(const Line& line);
std::vector<TagLine> tagLines(const Lines& lines);

// The grid of the tag screens over `lines` (headings, pictures, window,
// colours and key hint; the module adds its rules).
entry::EntryGrid tagGridSpec(Lines& lines);

// JUMLAHDITAG: the counted pieces of the item in the warehouse on every
// other tag, plus the lines on screen.
double JUMLAHDITAG(std::string_view kode, std::string_view gudang, std::string_view nomor, const Lines& lines);

// CEKSTOCKDIGUDANG: the window of the current line's item: per warehouse of
// the snapshot the book, the count and the variance; waits for a key.
void CEKSTOCKDIGUDANG(const Lines& lines, int position, std::string_view nomor);

// SAVING: the line check (alerts and nothing written on a refusal), a tag
// number already taken by another tag when this one was new, the question
// "yakin akan disimpan", then the tag. On success `next` is the number after it.
bool SAVING(const Lines& lines, std::string_view nomor, const Date& tanggal, std::string& next,
            std::string_view nik, bool wasNew, bool signedAllowed = false);

}  // namespace bjadi::counting
