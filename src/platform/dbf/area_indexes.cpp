// Index files of a work area: attaching (with the checks that the file fits
// the table), building, order switching, relations and the maintenance
// operations that rewrite the table.
#include <algorithm>

#include "platform/dbf/area_impl.h"
#include "platform/dbf/file_io.h"
#include "platform/dbf/ntx_change_log.h"
#include "platform/dbf/table_pack.h"

#include <cstdio>
#include <cstring>

namespace bjadi::dbf {
namespace {

// Bytes of records read at once when every record is scanned.
constexpr uint32_t kScanBytes = 256 * 1024;

}  // namespace

AreaImpl::Index& AreaImpl::controlling() {
  if (order_ == 0) throw Error(path(), "pencarian memerlukan indeks pengendali");
  return indexes_[order_ - 1];
}

void AreaImpl::attachIndex(std::string_view name) {
  indexPending();
  auto found = session_.find(name, ".ntx");
  if (!found) {
    std::filesystem::path wanted = hostPath(name);
    if (!wanted.has_extension()) wanted += ".ntx";
    throw Error(wanted, "berkas indeks tidak ditemukan");
  }
  attachFile(*found);
}

void AreaImpl::attachFile(const std::filesystem::path& file) {
  auto ntx = NtxFile::open(file);
  const auto& h = table_->header();
  KeyExpr expr = KeyExpr::compile(ntx->expression(), h.fields, h.offsets, file);
  if (expr.width() != ntx->keySize())
    throw Error(file, "kunci \"" + ntx->expression() + "\" selebar " + std::to_string(expr.width()) +
                          " pada tabel ini tetapi indeks memuat kunci selebar " + std::to_string(ntx->keySize()) +
                          "; " + kReindexHint);
  indexes_.push_back({std::move(ntx), std::move(expr)});
  if (indexes_.size() == 1) {
    order_ = 1;
    goTop();
  }
}

NtxKeys AreaImpl::collectKeys(const KeyExpr& expr) {
  uint32_t count = table_->refreshCount();
  NtxKeys keys(expr.width());
  keys.reserve(count);
  // Read in blocks of records rather than one read per record.
  const uint32_t length = table_->header().recordLength;
  const uint32_t perBlock = std::max<uint32_t>(1, kScanBytes / length);
  std::string block, key;
  for (uint32_t first = 1; first <= count; first += perBlock) {
    const uint32_t n = std::min(perBlock, count - first + 1);
    table_->readRecords(first, n, block);
    for (uint32_t i = 0; i < n; ++i) {  // deleted records are indexed too
      checkDeletionFlag(path(), block[size_t(i) * length], first + i);
      expr.evaluateInto(std::string_view(block).substr(size_t(i) * length, length), key);
      keys.add(key, first + i);
    }
  }
  return keys;
}

void AreaImpl::createIndex(const std::filesystem::path& ntxPath, std::string_view keyExpr, bool unique) {
  indexPending();  // the new file is built from the table, with that record in it
  std::filesystem::path file = ntxPath;
  if (file.is_relative()) file = session_.startDirectory() / file;
  const auto& h = table_->header();
  KeyExpr expr = KeyExpr::compile(keyExpr, h.fields, h.offsets, file);
  NtxKeys keys = collectKeys(expr);
  // An existing index of a table held alone is replaced whole or not at all.
  std::error_code ec;
  auto ntx = exclusive() && std::filesystem::exists(file, ec)
                 ? NtxFile::rebuild(file, expr.text(), expr.decimals(), unique, keys)
                 : NtxFile::build(file, expr.text(), expr.decimals(), unique, keys);
  // A file built again under the name of an attached index replaces it.
  auto same = std::find_if(indexes_.begin(), indexes_.end(), [&](const Index& ix) { return ix.file->path() == file; });
  if (same != indexes_.end()) {
    *same = {std::move(ntx), std::move(expr)};
    order_ = int(same - indexes_.begin()) + 1;
  } else {
    indexes_.push_back({std::move(ntx), std::move(expr)});
    order_ = int(indexes_.size());
  }
  goTop();
}

void AreaImpl::rebuild(Index& ix) {
  std::filesystem::path file = ix.file->path();
  std::string text = ix.file->expression();
  bool unique = ix.file->unique();
  ix.file.reset();
  NtxKeys keys = collectKeys(ix.expr);
  ix.file = NtxFile::rebuild(file, text, ix.expr.decimals(), unique, keys);
}

void AreaImpl::requireExclusive(const char* what) const {
  if (!exclusive()) throw Error(path(), std::string(what) + " memerlukan tabel dibuka eksklusif");
}

void AreaImpl::reindex() {
  requireExclusive("reindex");
  indexPending();
  for (auto& ix : indexes_) rebuild(ix);
  goTop();
}

void AreaImpl::rebuildIndexesInPlace() {
  indexPending();
  for (auto& ix : indexes_) {
    NtxKeys keys = collectKeys(ix.expr);
    ix.file->replaceTree(keys);
  }
  goTop();
}

void AreaImpl::setOrder(int n) {
  if (n < 0 || n > int(indexes_.size())) throw std::out_of_range("no index order " + std::to_string(n));
  indexPending();
  order_ = n;
}

std::string AreaImpl::indexExpression(int n) const {
  if (n < 1 || n > int(indexes_.size())) throw std::out_of_range("no index order " + std::to_string(n));
  return indexes_[n - 1].file->expression();
}

std::filesystem::path AreaImpl::indexPath(int n) const {
  if (n < 1 || n > int(indexes_.size())) throw std::out_of_range("no index order " + std::to_string(n));
  return indexes_[n - 1].file->path();
}

std::string AreaImpl::currentKey() const {
  return order_ ? indexes_[order_ - 1].expr.evaluate(rec_) : std::string();
}

void AreaImpl::clearIndexes() {
  indexPending();
  indexes_.clear();
  order_ = 0;
}

void AreaImpl::setRelation(Area& child, std::string_view keyExpr) {
  const auto& h = table_->header();
  relations_.push_back({&static_cast<AreaImpl&>(child), KeyExpr::compile(keyExpr, h.fields, h.offsets, path())});
  afterMove();
}

void AreaImpl::forgetRelationsTo(const Area& child) {
  std::erase_if(relations_, [&](const Relation& r) { return r.child == &child; });
}

void AreaImpl::pack() {
  requireExclusive("pack");
  rewriteKeeping(true);
}

void AreaImpl::zap() {
  requireExclusive("zap");
  rewriteKeeping(false);
  // Blocks no record points to any more; cleared last, so a break before
  // this leaves only unused blocks behind.
  if (memo_) memo_->clear();
}

void AreaImpl::rewriteKeeping(bool undeleted) {
  indexPending();
  const uint32_t count = undeleted ? table_->refreshCount() : 0;
  std::string kept, record;
  uint32_t live = 0;
  for (uint32_t r = 1; r <= count; ++r) {
    table_->readRecord(r, record);
    checkDeletionFlag(path(), record[0], r);
    if (record[0] == '*') continue;
    kept += record;
    ++live;
  }
  // The packed table and its indexes are written beside the old files and
  // renamed over them once all are on the disk (see table_pack.h).
  const std::filesystem::path table = path();
  settlePack(table);
  table_->writeCopy(packedTablePath(table), kept, live);
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> renames;
  const uint32_t length = table_->header().recordLength;
  for (auto& ix : indexes_) {
    NtxKeys keys(ix.expr.width());
    keys.reserve(live);
    std::string key;
    for (uint32_t i = 0; i < live; ++i) {
      ix.expr.evaluateInto(std::string_view(kept).substr(size_t(i) * length, length), key);
      keys.add(key, i + 1);
    }
    const std::filesystem::path beside = packedIndexPath(table, ix.file->path());
    NtxFile::build(beside, ix.file->expression(), ix.expr.decimals(), ix.file->unique(), keys);
    syncPath(beside);
    renames.emplace_back(beside, ix.file->path());
  }
  renames.emplace_back(packedTablePath(table), table);
  // The old indexes' change logs must not be replayed onto the new files.
  for (auto& ix : indexes_) ntx::ChangeLog(ix.file->path()).clear();
  commitPack(table, renames);
  for (size_t i = 0; i + 1 < renames.size(); ++i)
    if (!io::rename(renames[i].first, renames[i].second))
      throw Error(renames[i].second, std::string("gagal mengganti indeks hasil pemadatan: ") + strerror(errno));
  table_->adopt(renames.back().first);
  finishPack(table);
  for (auto& ix : indexes_) ix.file = NtxFile::open(ix.file->path());
  goTop();
}

}  // namespace bjadi::dbf
