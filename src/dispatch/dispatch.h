// The menu entries of the dispatch documents.
#pragma once

namespace bjadi::dispatch {

// Memo entry: administration to warehouse, warehouse to driver, back to
// the administration, to receivables.
void ISIMEMO();
void SJDIKIRIM();
void MEMOKEACC();
void MEMOPJK();
// The delivered notes of a period sent on to head-office finance.
void EXPSJ();
// Approvals of the admin and the receivables memo; the finance
// expedition's approval does nothing.
void MADMAPP();
void AMEMOPJK();
void AEXPSJ();
// Printing; the return memo printed on a printer is approved.
void CTKMEMO();
void CSJDIKIRIM();
void CMEMOKEACC();
void CMEMOPJK();
void CEXPSJ();
// The driver memo's goods by item ('D'), by delivery note ('S'), or the
// recapitulation of its notes ('R').
void BRSIKI(char kind);
// The older register: delivery notes handed to the warehouse.
void MEMO1();
// Signed delivery notes handed back to the sales department.
void MEMO2();
// The letter listing the register's notes not back in time.
void LMEMO();
// The delivery evaluation: every note of a period with its stage dates.
void EVAMEM();
// The goods-handover proof printed again for a range of documents.
void CTKFRM();
// Combined delivery notes: the group's entry, its recapitulation per item
// and warehouse, its list by delivery note.
void SJGABUNG();
void CTKGABUNG();
void CTKBYSJ();
// The delivery notes not yet returned, the goods on admin memos not yet
// with a driver (by note and summed), the delivered notes, the goods of the
// notes back with the administration, a driver's realised receipts.
void SISAMEMO();
void SISASJ();
void SISABRG();
void MEMOKIRIM();
void BRGKIRIM();
void LTTSJ();
// "Daftar SJ Blm Krm+Nilai": returns at once.
void _SISAMEMO();

}  // namespace bjadi::dispatch
