// What a workstation can see of the mount that holds the data directory:
// caching or locking options under which other workstations' record locks
// and writes would go unseen (doc/locking.md says why each matters).
#include "platform/dbf/mount_check.h"

#include <sys/vfs.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/dbf/dbf.h"

namespace bjadi::dbf {
namespace {

namespace fs = std::filesystem;

struct Mount {
  fs::path point;
  std::string type;
  std::vector<std::string> options;  // mount and file-system options together
};

// The entry of a mountinfo listing whose mount point holds `dir` most closely.
std::optional<Mount> mountOf(const fs::path& dir, std::istream& in) {
  std::optional<Mount> best;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string id, parent, devno, root, point, options, word;
    // mountinfo fields are ID, parent ID, device, root, mount point and mount options, then
    // optional fields up to a lone "-", then type, source and super options.
    fields >> id >> parent >> devno >> root >> point >> options;
    while (fields >> word && word != "-") {
    }
    std::string type, source, super;
    fields >> type >> source >> super;
    const fs::path p = point;
    // Paths are compared by component, so /data is a prefix of /data/x but not of /data2/x.
    const auto [a, b] = std::mismatch(p.begin(), p.end(), dir.begin(), dir.end());
    // The longest such mount point wins. One of equal length replaces the earlier one, so of
    // mounts stacked on one point the last listed counts.
    if (a != p.end() || (best && best->point.string().size() > p.string().size())) continue;
    Mount m{p, type, {}};
    // Mount and super options go into one list, so either may carry an option.
    for (const std::string* list : {&options, &super}) {
      std::istringstream items(*list);
      for (std::string item; std::getline(items, item, ',');) m.options.push_back(item);
    }
    best = std::move(m);
  }
  return best;
}

bool has(const Mount& m, std::string_view option) {
  for (const auto& o : m.options)
    if (o == option) return true;
  return false;
}

std::optional<std::string> value(const Mount& m, std::string_view name) {
  // Matches name=value only: for actimeo, "actimeo=0" gives "0" and a bare "actimeo" gives
  // nothing.
  for (const auto& o : m.options)
    if (o.size() > name.size() && o.compare(0, name.size(), name) == 0 && o[name.size()] == '=')
      return o.substr(name.size() + 1);
  return std::nullopt;
}

}  // namespace

bool sharedOverNetwork(const fs::path& dir) {
  struct statfs st {};
  if (statfs(dir.c_str(), &st) != 0) return true;  // unknown: take the careful side
  const long type = long(st.f_type);
  return type == kNfsMagic || type == kSmbMagic || type == kCifsMagic || type == kSmb2Magic ||
         type == kFuseMagic || type == k9pMagic || type == kCephMagic;
}

std::string mountWarning(const fs::path& dataRoot) {
  struct statfs st {};
  // Unlike sharedOverNetwork, a type that cannot be read yields no warning.
  if (statfs(dataRoot.c_str(), &st) != 0) return {};
  std::error_code ec;
  const fs::path dir = fs::canonical(dataRoot, ec);
  std::ifstream mountinfo("/proc/self/mountinfo");
  // canonical resolves symbolic links to the path mountinfo lists; if that fails, the path is used
  // as given.
  return mountWarningFor(long(st.f_type), ec ? dataRoot : dir, mountinfo);
}

std::string mountWarningFor(long type, const fs::path& dataRoot, std::istream& mountinfo) {
  const bool nfs = type == kNfsMagic;
  const bool smb = type == kSmbMagic || type == kCifsMagic || type == kSmb2Magic;
  // Only NFS and SMB mounts are checked; other types, network ones included, get no warning.
  if (!nfs && !smb) return {};
  const auto mount = mountOf(dataRoot, mountinfo);
  // A missing entry, or an unreadable listing, gives no warning.
  if (!mount) return {};
  std::vector<std::string> faults;
  if (nfs) {
    const auto localLock = value(*mount, "local_lock");
    // local_lock=all or local_lock=posix keeps locks local, just as nolock does.
    if (has(*mount, "nolock") || localLock == "all" || localLock == "posix")
      faults.push_back("dipasang nolock: kunci rekaman tidak terlihat oleh workstation lain");
    // Reported only when acregmax is listed with a nonzero value and neither noac nor actimeo=0
    // turns attribute caching off.
    const auto acregmax = value(*mount, "acregmax");
    if (!has(*mount, "noac") && value(*mount, "actimeo") != "0" && acregmax && acregmax != "0")
      faults.push_back("atribut berkas di-cache (pasang dengan noac)");
  } else {
    if (value(*mount, "cache") == "loose") faults.push_back("dipasang cache=loose: tulisan workstation lain tidak terlihat");
    if (has(*mount, "nobrl")) faults.push_back("dipasang nobrl: kunci rekaman tidak dikirim ke server");
  }
  if (faults.empty()) return {};
  // One line: the directory and type, each fault after a ';', and at the end the pointer to
  // doc/locking.md.
  std::string text = "Peringatan: direktori data " + dataRoot.string() + " (" + (nfs ? "NFS" : "SMB") + ")";
  for (const auto& f : faults) text += ";" + f;
  return text + ";lihat doc/locking.md";
}

}  // namespace bjadi::dbf
