// The kill rounds the realisations of branch and imaginary returns share:
// each return of a round realised, then realised again with a line more,
// while the workstation is ended at random moments.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "returns/branch_return.h"
#include "returns_fixture.h"

namespace bjadi::returns::test {

class ReturnKill : public DemoCopy {
 protected:
  // What return `n` of a round left after the next start: nullopt when none
  // of it is there, else the pieces of its rows. The caller checks the rest
  // of the return (headers, marks) itself.
  using RealisedRows = std::optional<std::vector<double>>;

  // Rounds (see runKillRounds) in which the child opens its tables, then
  // realises each return of the round as `find` gives it, and again with a
  // second line of 6. After each: check's problems none, every return
  // wholly there ({4} or {4, 6}) or absent, those realised twice first.
  void realiseTwiceUnderKills(unsigned seed, const std::function<bool()>& openTables,
                              const std::function<SourceReturn(int round, int n)>& find,
                              const std::function<void(const SourceReturn&)>& realise,
                              const std::function<RealisedRows(int round, int n)>& left);
};

}  // namespace bjadi::returns::test
