// Opens an index file made from the input and uses it every way a table
// does: walks, seeks, steps and changes. Damage must end in dbf::Error,
// never in a crash, a hang or a sanitizer report.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/dbf/dbf.h"
#include "platform/dbf/ntx_file.h"

using bjadi::dbf::Error;
using bjadi::dbf::NtxEntry;
using bjadi::dbf::NtxFile;

namespace {

// The input lives in a memory file; the index opens it by its /proc path.
int memoryFile() {
  static const int fd = memfd_create("ntx-fuzz", MFD_CLOEXEC);
  return fd;
}

void tryCall(const std::function<void()>& call) {
  try {
    call();
  } catch (const Error&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int fd = memoryFile();
  if (fd < 0 || ftruncate(fd, 0) != 0) return 0;
  if (size > 0 && pwrite(fd, data, size, 0) != ssize_t(size)) return 0;
  const std::string path = "/proc/self/fd/" + std::to_string(fd);

  std::unique_ptr<NtxFile> ntx;
  try {
    ntx = NtxFile::open(path);
  } catch (const Error&) {
    return 0;
  }
  ntx->verify();
  // Probe keys taken from the input's tail, cut or padded to the key size.
  const size_t ks = ntx->keySize();
  std::string probe(reinterpret_cast<const char*>(data) + size - std::min(size, ks), std::min(size, ks));
  probe.resize(ks, ' ');
  const uint32_t recno = size >= 4 ? uint32_t(data[0] | data[1] << 8) : 1;

  tryCall([&] { ntx->all(); });
  tryCall([&] {
    for (auto e = ntx->first(); e; e = ntx->next(*e)) {
    }
  });
  tryCall([&] {
    for (auto e = ntx->last(); e; e = ntx->prev(*e)) {
    }
  });
  tryCall([&] { ntx->lowerBound(probe.substr(0, ks / 2)); });
  tryCall([&] { ntx->next(NtxEntry{probe, recno}); });
  tryCall([&] { ntx->prev(NtxEntry{probe, recno}); });
  tryCall([&] {
    for (uint32_t i = 0; i < 8; ++i) ntx->insert(probe, recno + i);
  });
  tryCall([&] {
    for (uint32_t i = 0; i < 8; ++i) ntx->remove(probe, recno + i);
  });
  tryCall([&] { ntx->replaceKey(probe, std::string(ks, 'z'), recno); });
  ntx->verify();
  return 0;
}
