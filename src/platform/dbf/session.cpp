// Work areas of one run: opening tables under aliases, the search path and
// the deleted filter.
#include <strings.h>

#include <algorithm>

#include "platform/dbf/area_impl.h"
#include "platform/dbf/path_lookup.h"
#include "platform/dbf/table_pack.h"

namespace bjadi::dbf {

namespace fs = std::filesystem;

// areas owns every open work area; current is null or points into areas, so any erase from areas
// must first clear current if it points at the erased area.
struct Session::Impl {
  fs::path startDir;
  std::vector<fs::path> searchPath;
  bool deletedFilter = true;
  std::vector<std::unique_ptr<AreaImpl>> areas;
  AreaImpl* current = nullptr;

  // Aliases compare case-insensitively: the lengths are checked first so that strncasecmp covers
  // the whole alias, not a prefix. Returns areas.end() when no area has the alias.
  std::vector<std::unique_ptr<AreaImpl>>::iterator byAlias(std::string_view alias) {
    return std::find_if(areas.begin(), areas.end(), [&](const auto& a) {
      return a->alias().size() == alias.size() && strncasecmp(a->alias().data(), alias.data(), alias.size()) == 0;
    });
  }
};

Session::Session() : impl_(std::make_unique<Impl>()) {
  std::error_code ec;
  // If the current directory cannot be read, ec is set and startDir stays empty, so startDir /
  // name stays relative and resolveNoCase takes it from the current directory.
  impl_->startDir = fs::current_path(ec);
}

Session::~Session() { closeAll(); }

void Session::setStartDirectory(const fs::path& dir) { impl_->startDir = dir; }
const fs::path& Session::startDirectory() const { return impl_->startDir; }
void Session::setSearchPath(std::vector<fs::path> dirs) { impl_->searchPath = std::move(dirs); }
const std::vector<fs::path>& Session::searchPath() const { return impl_->searchPath; }

// A name with a directory part, or an absolute one, is tried once, relative to startDir. A bare
// name is tried in startDir and then in each search directory in order. The first regular file
// found wins, and any match is case-insensitive.
std::optional<fs::path> Session::find(std::string_view name, std::string_view ext) const {
  fs::path wanted = hostPath(name);
  if (wanted.empty()) return std::nullopt;
  // The default extension is added only when the name has none: "kstock" with ".dbf" becomes
  // "kstock.dbf", but "kstock.old" stays as it is.
  if (!wanted.has_extension()) wanted += std::string(ext);
  // Drops a match that is a directory or something else that is not a regular file.
  auto regular = [](const std::optional<fs::path>& p) -> std::optional<fs::path> {
    std::error_code ec;
    if (p && fs::is_regular_file(*p, ec)) return p;
    return std::nullopt;
  };
  if (wanted.has_parent_path() || wanted.is_absolute())
    return regular(resolveNoCase(wanted.is_absolute() ? wanted : impl_->startDir / wanted));
  if (auto p = regular(resolveNoCase(impl_->startDir / wanted))) return p;
  for (const auto& dir : impl_->searchPath)
    if (auto p = regular(resolveNoCase(dir / wanted))) return p;
  return std::nullopt;
}

Session::OpenStatus Session::use(std::string_view name, bool exclusive, std::string_view alias) {
  auto file = find(name, ".dbf");
  if (!file) {
    // find returns no path, so the name it looked for is rebuilt here for the message.
    fs::path wanted = hostPath(name);
    if (!wanted.has_extension()) wanted += ".dbf";
    throw Error(wanted, "berkas tidak ditemukan");
  }
  // The alias defaults to the file's stem and is upper-cased either way; a clash with an open
  // area's alias is found case-insensitively.
  std::string aliasName(alias.empty() ? file->stem().string() : std::string(alias));
  std::transform(aliasName.begin(), aliasName.end(), aliasName.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  if (impl_->byAlias(aliasName) != impl_->areas.end())
    throw Error(*file, "alias " + aliasName + " sudah dipakai");

  auto table = TableFile::open(*file, exclusive);
  // A null table means another opener's lock conflicts with the requested mode.
  if (!table) return OpenStatus::Conflict;
  // A pack that stopped half way is finished (or its files thrown away)
  // by the first opener that can have the table alone (table_pack.h).
  if (exclusive || packCommitted(*file)) {
    if (!exclusive) {
      // The shared handle goes first: each TableFile has its own file description, so its read
      // lock would block the exclusive lock taken next.
      table.reset();
      table = TableFile::open(*file, true);
    }
    if (!table) return OpenStatus::Conflict;
    // After settling, the table is opened again when settlePack returns true (the file was
    // replaced by a rename) or when the caller asked for a shared open, so that the exclusive lock
    // taken here is not kept.
    if (settlePack(*file) || !exclusive) {
      table.reset();
      table = TableFile::open(*file, exclusive);
      if (!table) return OpenStatus::Conflict;
    }
  }
  std::unique_ptr<MemoFile> memo;
  // A memo file is required when the header declares memo fields or has the memo version; it is
  // looked for beside the table, case-insensitively, with the extension ".dbt".
  if (table->header().hasMemoFields() || table->header().version == kVersionWithMemo) {
    fs::path dbt = *file;
    dbt.replace_extension(".dbt");
    auto found = resolveNoCase(dbt);
    if (!found) throw Error(dbt, "berkas memo tidak ditemukan (tabel " + file->filename().string() + " memakai memo)");
    memo = MemoFile::open(*found);
  }
  auto area = std::make_unique<AreaImpl>(*this, aliasName, std::move(table), std::move(memo));
  impl_->current = area.get();
  impl_->areas.push_back(std::move(area));
  // The new area becomes the current one and is positioned at its first record.
  impl_->current->goTop();
  return OpenStatus::Opened;
}

Area& Session::current() {
  if (!impl_->current) throw std::out_of_range("no work area is selected");
  return *impl_->current;
}

bool Session::hasCurrent() const { return impl_->current != nullptr; }

Area& Session::select(std::string_view alias) {
  auto it = impl_->byAlias(alias);
  // An unknown alias throws and leaves the current area as it was.
  if (it == impl_->areas.end()) throw std::out_of_range("no work area " + std::string(alias));
  impl_->current = it->get();
  return *impl_->current;
}

Area* Session::find(std::string_view alias) {
  auto it = impl_->byAlias(alias);
  return it == impl_->areas.end() ? nullptr : it->get();
}

void Session::close(std::string_view alias) {
  auto it = impl_->byAlias(alias);
  if (it == impl_->areas.end()) return;
  // Every area, the closing one included, forgets its relations to it before it is erased.
  for (auto& a : impl_->areas) a->forgetRelationsTo(**it);
  // With the current area closed, none is selected: hasCurrent() is false and current() throws
  // until select or use.
  if (impl_->current == it->get()) impl_->current = nullptr;
  impl_->areas.erase(it);
}

void Session::closeAll() {
  // Relations are cleared on every area before any area is destroyed, so the order in which
  // clear() destroys them does not matter.
  for (auto& a : impl_->areas) a->clearRelations();
  impl_->areas.clear();
  impl_->current = nullptr;
}

std::vector<std::string> Session::aliases() const {
  std::vector<std::string> out;
  for (const auto& a : impl_->areas) out.push_back(a->alias());
  return out;
}

void Session::setDeletedFilter(bool on) { impl_->deletedFilter = on; }
bool Session::deletedFilter() const { return impl_->deletedFilter; }

}  // namespace bjadi::dbf
