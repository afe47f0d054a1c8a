// The production side's menu entries.
#pragma once

#include <string>

namespace bjadi::production {

// Realisation of result notes ("LHP", "LHPN") and goods notes ("NPB", "NPBN").
void NEWLHP(const std::string& kind);
void NEWNPB(const std::string& kind);

// Realisation of production's requests for finished goods; `code` is the
// menu's request code ("  4", "  9"), `kind` "PMBBJ" or "PMBJN".
void RPMBJ(const std::string& code, const std::string& kind);

// Realisation of the production archive's request forms: `kindCode` " 20"
// (job) or " 25" (non-job), `title` "(J O B)" or "(Non Job)".
void RTPMBJ(const std::string& kindCode, const std::string& title);

// Result-note realisations booked from a workbook.
void IMPORLHPEXCEL();

// The production receipts per item and date.
void HP1();
// The production notes entered after their date.
void ELHP();

// The production receipts per job; per warehouse (LRHP) and the damaged
// goods per warehouse (RNPBR); branch P's receipts and delivery notes per date.
void HP2();
void LRHP();
void RNPBR();
void REKAPHP();
void SJKIRIM();
// The realisation of the result notes against what production delivered:
// HP3 from the production database (kind "LHP" or "LHPN"), HP4 per item and
// HP5 per line from the production archive (job or non job).
void HP3(const std::string& kind);
void HP4(bool job);
void HP5(bool job);
// The year's production per item group, item and month; EVLHP2 beside last year.
void EVLHP();
void EVLHP2();

// The item master and the stock as workbooks.
void TMASBRJ();
void STOKPCB();

}  // namespace bjadi::production
