// One NTX index file: a B-tree of (key, record number) entries in 1024-byte
// pages, in the standard layout, shared between processes.
//
// Every read and write takes a byte-range lock on the index file for the
// length of the call (shared for reads, exclusive for writes) and checks the
// header's version counter, so pages cached by this handle are dropped as
// soon as another process (or another handle in this process) changes the
// file. Positions are carried as entries, not as page pointers, so a caller
// can keep walking while other writers change the tree.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bjadi::dbf {

struct NtxEntry {
  std::string key;  // exactly keySize() bytes
  uint32_t recno = 0;
  friend bool operator==(const NtxEntry&, const NtxEntry&) = default;
};

class NtxKeys;

class NtxFile {
 public:
  virtual ~NtxFile() = default;

  // Writes a new index file (replacing any file of that name) holding the
  // given entries, which need not be sorted; keys must be keySize bytes.
  static std::unique_ptr<NtxFile> build(const std::filesystem::path& path, std::string_view expression,
                                        uint16_t keySize, uint16_t keyDecimals, bool unique,
                                        const std::vector<NtxEntry>& entries);
  // The same from keys collected side by side (sorted here, in place).
  static std::unique_ptr<NtxFile> build(const std::filesystem::path& path, std::string_view expression,
                                        uint16_t keyDecimals, bool unique, NtxKeys& keys);
  // The same for an index that replaces an existing file: written beside it
  // (NAME.NTX.new), synced, and renamed over it, so that a writer stopped at
  // any moment leaves the old file or the new one. Needs the index to be
  // open nowhere else (its table opened exclusively).
  static std::unique_ptr<NtxFile> rebuild(const std::filesystem::path& path, std::string_view expression,
                                          uint16_t keyDecimals, bool unique, NtxKeys& keys);
  // Opens an existing file; throws dbf::Error naming the file when the
  // header is not a valid NTX header.
  static std::unique_ptr<NtxFile> open(const std::filesystem::path& path);

  virtual const std::filesystem::path& path() const = 0;
  virtual const std::string& expression() const = 0;
  virtual uint16_t keySize() const = 0;
  virtual uint16_t keyDecimals() const = 0;
  virtual bool unique() const = 0;

  // Adds an entry (equal keys are kept in record-number order).
  virtual void insert(std::string_view key, uint32_t recno) = 0;
  // Removes exactly this entry; false when it is not there.
  virtual bool remove(std::string_view key, uint32_t recno) = 0;
  // Moves record recno from oldKey to newKey in one locked step, so that
  // readers never see the record missing; true when the old entry was there.
  virtual bool replaceKey(std::string_view oldKey, std::string_view newKey, uint32_t recno) = 0;
  // Leaves record recno with exactly one entry, under `key` (none when no
  // key is given), in one locked step: the entry under `earlierKey` and any
  // other entry of recno found in the tree go. True when anything changed.
  virtual bool settleRecord(uint32_t recno, const std::optional<std::string>& key,
                            const std::optional<std::string>& earlierKey) = 0;

  virtual std::optional<NtxEntry> first() = 0;
  virtual std::optional<NtxEntry> last() = 0;
  // The first entry whose key, compared over the length of `prefix`
  // (unsigned bytes), is >= prefix. A prefix longer than the key is cut.
  virtual std::optional<NtxEntry> lowerBound(std::string_view prefix) = 0;
  // The entry just after / before the position (key, recno) in index order;
  // the position itself need not be in the index any more.
  virtual std::optional<NtxEntry> next(const NtxEntry& at) = 0;
  virtual std::optional<NtxEntry> prev(const NtxEntry& at) = 0;

  // Puts the tree of `keys` in place of the file's own, as one change
  // through the change log (synced before the first page is written), while
  // the index may be open elsewhere: readers wait on its lock and then see
  // the new tree, a writer stopped part-way leaves a change the next opener
  // finishes. Whatever the log held before is settled or dropped first. For
  // mending an index a power cut may have torn (its table's writers are held
  // off by the caller).
  virtual void replaceTree(NtxKeys& keys) = 0;

  // Every entry in order (for checks and tools).
  virtual std::vector<NtxEntry> all() = 0;
  // Structural check: page bounds, key counts, order across the whole tree,
  // equal leaf depth. Empty when sound; otherwise one line per problem.
  virtual std::vector<std::string> verify() = 0;
};

}  // namespace bjadi::dbf
