// bjadi-admin demo DIR [--operator NIK] [--password PW] [--ini-dir DIR2]:
// a complete demo installation in DIR (settings, period record, departments,
// employees, operators, items, warehouses and a stock ledger whose balances
// agree with it), and the connection file "Penjualan.ini" in the directory
// the program is started from (the parent of DIR unless --ini-dir).
#pragma once

#include <string>
#include <vector>

int runDemo(const std::vector<std::string>& args);
