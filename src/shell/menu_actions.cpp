/*
 * Maps each action name of the menu tree to the operation it runs, and runs it. table builds one
 * name-to-lambda map on first use. menuAction looks a name up and returns an empty MenuAction when
 * the name is absent. runMenuAction either calls the operation or shows kNotYetAvailable, and
 * either way ends by closing all tables, so the next screen starts with none open. Names carry
 * their fixed arguments as text, and each lambda passes those arguments on to its routine.
 */
#include "shell/menu_actions.h"

#include <map>
#include <string>

#include "access/operators.h"
#include "counting/counting.h"
#include "dispatch/dispatch.h"
#include "maintenance/maintenance.h"
#include "movements/damaged_goods.h"
#include "movements/transfers.h"
#include "output/margins.h"
#include "production/production.h"
#include "reports/stock_card.h"
#include "base/runstate.h"
#include "returns/returns.h"
#include "reports/stock_reports.h"
#include "reports/branch_reports.h"
#include "reports/shipment_reports.h"
#include "reports/floor_stock_reports.h"
#include "reports/purchase_reports.h"
#include "shell/saver.h"
#include "store/access.h"
#include "ui/message.h"

namespace bjadi::shell {
namespace {

// A function-local static, built on first use and not changed afterwards. The std::less<>
// comparator is transparent, which lets find take the std::string_view name without first building
// a std::string.
const std::map<std::string, MenuAction, std::less<>>& table() {
  // Keys must equal the tree's action strings character for character, including quotes, blanks
  // and the .T./.F. forms. For example, the text RPMBJ("  4", "PMBBJ") with two blanks runs
  // production::RPMBJ("  4", "PMBBJ"), and HP4(.T.) runs production::HP4(true). PASS reads the
  // signed-in operator's MNIK, MLEVEL and MKODEP from the run state when it is called, not when
  // the table is built. A repeated key in this list would keep only its first value. Some keys,
  // such as ISIMEMO or SISAMEMO, are not named in menuTree.
  static const std::map<std::string, MenuAction, std::less<>> t = {
      {"GANTIDIR", [] { GANTIDIR(); }},
      {"PASS", [] { access::PASS(base::state().MNIK, base::state().MLEVEL, base::state().MKODEP); }},
      {"MEMORANDUM", [] { MEMORANDUM(); }},
      {"KV3", [] { movements::KV3(); }},
      {"CMUT", [] { movements::CMUT(); }},
      {"MTSAG1", [] { movements::MTSAG1(); }},
      {"MTSAG2", [] { movements::MTSAG2(); }},
      {"MTSAG3", [] { movements::MTSAG3(); }},
      {"MTSAG4", [] { movements::MTSAG4(); }},
      {"MTSAG5", [] { movements::MTSAG5(); }},
      {"KS", [] { reports::KS(); }},
      {"KG", [] { reports::KG(); }},
      {"KGB", [] { reports::KGB(); }},
      {"HIST", [] { reports::HIST(); }},
      {"OP1", [] { counting::OP1(); }},
      {"OP11", [] { counting::OP11(); }},
      {"OP2", [] { counting::OP2(); }},
      {"OP3", [] { counting::OP3(); }},
      {"OP4", [] { counting::OP4(); }},
      {"OP5", [] { counting::OP5(); }},
      {"OPS1", [] { counting::OPS1(); }},
      {"BATAL", [] { returns::BATAL(); }},
      {"SJBATAL", [] { returns::SJBATAL(); }},
      {"DSJBCT", [] { returns::DSJBCT(); }},
      {"RBRL", [] { returns::RBRL(); }},
      {"RRT1", [] { returns::RRT1(); }},
      {"RRT11", [] { returns::RRT11(); }},
      {"RRDCB", [] { returns::RRDCB(); }},
      {"RRDDL", [] { returns::RRDDL(); }},
      {"MUNTAH", [] { returns::MUNTAH(); }},
      {"CMUNTAH", [] { returns::CMUNTAH(); }},
      {"RBRLDDL", [] { returns::RBRLDDL(); }},
      {"IMGBLR", [] { returns::IMGBLR(); }},
      {"NPBJR", [] { movements::NPBJR(); }},
      {"CNPBJR", [] { movements::CNPBJR(); }},
      {"BRNPB", [] { movements::BRNPB(); }},
      {"RNPBJR", [] { movements::RNPBJR(); }},
      {"RHP", [] { movements::RHP(); }},
      {"PKM", [] { maintenance::PKM(); }},
      {"PKMB", [] { maintenance::PKMB(); }},
      {"PKO", [] { maintenance::PKO(); }},
      {"GNPBJR", [] { maintenance::GNPBJR(); }},
      {"BLOKREL", [] { maintenance::BLOKREL(); }},
      {"STA(1)", [] { reports::STA(); }},
      {"STPG", [] { reports::STPG(); }},
      {"STP(1)", [] { reports::STP(1); }},
      {"STP(2)", [] { reports::STP(2); }},
      {"STPGB", [] { reports::STPGB(); }},
      {"MT", [] { reports::MT(); }},
      {"JP", [] { reports::JP(); }},
      {"SETMGRN", [] { output::SETMGRN(); }},
      // the memoranda of delivery notes
      {"ISIMEMO", [] { dispatch::ISIMEMO(); }},
      {"SJDIKIRIM", [] { dispatch::SJDIKIRIM(); }},
      {"MEMOKEACC", [] { dispatch::MEMOKEACC(); }},
      {"MEMOPJK", [] { dispatch::MEMOPJK(); }},
      {"MADMAPP", [] { dispatch::MADMAPP(); }},
      {"AMEMOPJK", [] { dispatch::AMEMOPJK(); }},
      {"AEXPSJ", [] { dispatch::AEXPSJ(); }},
      {"CTKMEMO", [] { dispatch::CTKMEMO(); }},
      {"CSJDIKIRIM", [] { dispatch::CSJDIKIRIM(); }},
      {"CMEMOKEACC", [] { dispatch::CMEMOKEACC(); }},
      {"CMEMOPJK", [] { dispatch::CMEMOPJK(); }},
      {"EVAMEM", [] { dispatch::EVAMEM(); }},
      {"EXPSJ", [] { dispatch::EXPSJ(); }},
      {"_SISAMEMO", [] { dispatch::_SISAMEMO(); }},
      {"BRSIKI(\"D\")", [] { dispatch::BRSIKI('D'); }},
      {"BRSIKI(\"S\")", [] { dispatch::BRSIKI('S'); }},
      {"BRSIKI(\"R\")", [] { dispatch::BRSIKI('R'); }},
      {"MEMO1", [] { dispatch::MEMO1(); }},
      {"MEMO2", [] { dispatch::MEMO2(); }},
      {"LMEMO", [] { dispatch::LMEMO(); }},
      {"CEXPSJ", [] { dispatch::CEXPSJ(); }},
      // combined delivery notes and the form reprint
      {"CTKFRM", [] { dispatch::CTKFRM(); }},
      {"SJGABUNG", [] { dispatch::SJGABUNG(); }},
      {"CTKGABUNG", [] { dispatch::CTKGABUNG(); }},
      {"CTKBYSJ", [] { dispatch::CTKBYSJ(); }},
      // the tracking lists of delivery notes
      {"SISAMEMO", [] { dispatch::SISAMEMO(); }},
      {"SISASJ", [] { dispatch::SISASJ(); }},
      {"SISABRG", [] { dispatch::SISABRG(); }},
      {"MEMOKIRIM", [] { dispatch::MEMOKIRIM(); }},
      {"BRGKIRIM", [] { dispatch::BRGKIRIM(); }},
      {"LTTSJ", [] { dispatch::LTTSJ(); }},
      // the production side
      {"NEWLHP(\"LHP\")", [] { production::NEWLHP("LHP"); }},
      {"NEWLHP(\"LHPN\")", [] { production::NEWLHP("LHPN"); }},
      {"NEWNPB(\"NPB\")", [] { production::NEWNPB("NPB"); }},
      {"NEWNPB(\"NPBN\")", [] { production::NEWNPB("NPBN"); }},
      {"RPMBJ(\"  4\", \"PMBBJ\")", [] { production::RPMBJ("  4", "PMBBJ"); }},
      {"RPMBJ(\"  9\", \"PMBJN\")", [] { production::RPMBJ("  9", "PMBJN"); }},
      {"TMASBRJ", [] { production::TMASBRJ(); }},
      {"HP1", [] { production::HP1(); }},
      {"ELHP", [] { production::ELHP(); }},
      {"IMPORLHPEXCEL", [] { production::IMPORLHPEXCEL(); }},
      {"STOKPCB", [] { production::STOKPCB(); }},
      // production result reports per job, warehouse and date
      {"HP2", [] { production::HP2(); }},
      {"LRHP", [] { production::LRHP(); }},
      {"RNPBR", [] { production::RNPBR(); }},
      {"REKAPHP", [] { production::REKAPHP(); }},
      {"SJKIRIM", [] { production::SJKIRIM(); }},
      // production result reports: realisation variance and the year's evaluation
      {"HP3(\"LHP\")", [] { production::HP3("LHP"); }},
      {"HP3(\"LHPN\")", [] { production::HP3("LHPN"); }},
      {"HP4(.T.)", [] { production::HP4(true); }},
      {"HP4(.F.)", [] { production::HP4(false); }},
      {"HP5(.T.)", [] { production::HP5(true); }},
      {"HP5(.F.)", [] { production::HP5(false); }},
      {"EVLHP", [] { production::EVLHP(); }},
      {"EVLHP2", [] { production::EVLHP2(); }},
      // returns of finished-goods requests
      {"RTPMBJ(\" 20\", \"(J O B)\")", [] { production::RTPMBJ(" 20", "(J O B)"); }},
      {"RTPMBJ(\" 25\", \"(Non Job)\")", [] { production::RTPMBJ(" 25", "(Non Job)"); }},
      // branch shipments and their arrival
      {"MTNEW", [] { reports::MTNEW(); }},
      {"JKRCB", [] { reports::JKRCB(); }},
      {"RKRCB", [] { reports::RKRCB(); }},
      {"RTCB", [] { reports::RTCB(); }},
      {"KRMCB", [] { reports::KRMCB(); }},
      {"RRCB", [] { reports::RRCB(); }},
      // shipment, turnover and purchase reports
      {"D4", [] { reports::D4(); }},
      {"D42", [] { reports::D42(); }},
      {"D44", [] { reports::D44(); }},
      {"EVKR", [] { reports::EVKR(); }},
      {"RMS", [] { reports::RMS(); }},
      {"SFSK", [] { reports::SFSK(); }},
      {"KSFSK", [] { reports::KSFSK(); }},
      {"LPBL", [] { reports::LPBL(); }},
      {"DPBL", [] { reports::DPBL(); }},
      {"KLAIM3", [] { reports::KLAIM3(); }},
  };
  return t;
}

}  // namespace

// it->second is returned by value, so the caller gets its own copy of the callable. An unknown
// name, or one spelt differently, gives an empty one that tests false.
MenuAction menuAction(std::string_view name) {
  auto it = table().find(name);
  return it == table().end() ? MenuAction{} : it->second;
}

void runMenuAction(std::string_view name) {
  // An empty MenuAction converts to false, which is how names without code reach the message
  // branch.
  if (MenuAction action = menuAction(name)) {
    action();
  } else {
    ui::PESAN(kNotYetAvailable);
  }
  // Runs after a normal return and after the message. If the action throws, this line is skipped
  // and the caller must close the tables, as menuLoop does in its catch.
  store::db().closeAll();  // every action ends with no table open
}

}  // namespace bjadi::shell
