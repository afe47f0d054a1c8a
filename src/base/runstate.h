// The program-wide variables of one run: installation settings, period
// values, the signed-in operator, idle and printer settings. They are set at
// start-up and sign-in and read everywhere; the names are the system's own.
#pragma once

#include <array>
#include <string>

#include "platform/dbf/date.h"

namespace bjadi::base {

struct RunState {
  // STP[1..13] text (index 0 unused), STP[14] today's date kept apart.
  std::array<std::string, 14> STP{};
  Date STP14;

  std::string _DRVDATA;     // data root, with a trailing separator once known
  std::string _SERVER;
  std::string _SEARCHPATH;  // ";dir;dir..."
  // The production department's SQL server: address (host, host:port or a
  // socket path), user, password, database name.
  std::string _SQLSERVER, _SQLUSER, _SQLPASS, _SQLDB;

  Date ZTGPROSES, ZTGLBATAS, TGAJUSMENT;
  std::string ZHARIBATAS = "  ", ZHARICETAK = "  ", ZBATASPROIN = "  ", ZBATASPAJAK = "  ";

  double NMENIT = 1;
  std::string CSAVER = "Penjualan";

  double NLEFTMARGIN = 0, NRIGHTMARGIN = 0, NTOPMARGIN = 0, NBOTTOMMARGIN = 0;
  double NBARISLAND = 45, NBARISPORT = 70;

  // The signed-in operator; the pairs always hold the same value.
  std::string MNIK = std::string(10, ' '), NOMORNIK = std::string(10, ' ');
  std::string MNAMAK = std::string(20, ' ');
  std::string MKODEP = std::string(50, ' '), PROGKODE = std::string(50, ' ');
  std::string MLEVEL = " ", STLEVEL = " ";
  std::string MDEPT;
  std::string MCAB = " ", PERWAKILAN = " ";
  std::string ZKODEGUDANG;
};

// The one run state of this process.
RunState& state();

}  // namespace bjadi::base
