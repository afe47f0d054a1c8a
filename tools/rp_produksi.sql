-- The production department's database as the warehouse program reads it:
-- result notes (php_h/php_d, kinds LHP and LHPN), goods notes (npb_h/npb_d,
-- kinds NPB and NPBN) and material requests (pm_h/pm_d, PMBBJ and PMBJN),
-- with a few notes of every kind for the demo and the tests.
DROP TABLE IF EXISTS php_h, php_d, npb_h, npb_d, pm_h, pm_d;

CREATE TABLE php_h (form VARCHAR(5) NOT NULL, nomor VARCHAR(20) NOT NULL, tanggal DATE, keterangan VARCHAR(40),
                    PRIMARY KEY (form, nomor)) DEFAULT CHARSET=latin1;
CREATE TABLE php_d (form VARCHAR(5) NOT NULL, nomor VARCHAR(20) NOT NULL, urutan INT NOT NULL,
                    no_jos VARCHAR(10), no_jop VARCHAR(10), kode VARCHAR(15),
                    jml_box DECIMAL(10,2), jml_pak DECIMAL(10,2), jml_pcs DECIMAL(10,2), jml_total DECIMAL(12,2),
                    PRIMARY KEY (form, nomor, urutan)) DEFAULT CHARSET=latin1;
CREATE TABLE npb_h (form VARCHAR(5) NOT NULL, nomor VARCHAR(20) NOT NULL, tanggal DATE, keterangan VARCHAR(40),
                    PRIMARY KEY (form, nomor)) DEFAULT CHARSET=latin1;
CREATE TABLE npb_d (form VARCHAR(5) NOT NULL, nomor VARCHAR(20) NOT NULL, urutan INT NOT NULL,
                    no_jop VARCHAR(10), kode VARCHAR(15), qty DECIMAL(12,2),
                    PRIMARY KEY (form, nomor, urutan)) DEFAULT CHARSET=latin1;
CREATE TABLE pm_h (form VARCHAR(5) NOT NULL, nomor VARCHAR(20) NOT NULL, tanggal DATE, mh VARCHAR(10),
                   spv VARCHAR(20), PRIMARY KEY (form, nomor)) DEFAULT CHARSET=latin1;
CREATE TABLE pm_d (form VARCHAR(5) NOT NULL, nomor VARCHAR(20) NOT NULL, urutan INT NOT NULL,
                   no_jop VARCHAR(10), kode VARCHAR(15), qty DECIMAL(12,2), bagian_jop VARCHAR(10),
                   ket VARCHAR(20), satuan VARCHAR(5), mesin_jop VARCHAR(10), gudang VARCHAR(4),
                   PRIMARY KEY (form, nomor, urutan)) DEFAULT CHARSET=latin1;

INSERT INTO php_h VALUES
  ('LHP', 'LHP0000001', CURDATE() - INTERVAL 3 DAY, 'Shift pagi'),
  ('LHP', 'LHP0000002', CURDATE() - INTERVAL 2 DAY, 'Shift siang'),
  ('LHP', 'LHP0000003', CURDATE() - INTERVAL 1 DAY, 'Shift malam'),
  ('LHPN', 'LHN0000001', CURDATE() - INTERVAL 2 DAY, 'Non job');
INSERT INTO php_d VALUES
  ('LHP', 'LHP0000001', 1, 'JOS0000001', 'JOP0000001', 'BJ0001', 10, 0, 0, 120),
  ('LHP', 'LHP0000001', 2, 'JOS0000002', 'JOP0000002', 'BJ0002', 4, 0, 0, 48),
  ('LHP', 'LHP0000002', 1, 'JOS0000001', 'JOP0000001', 'BJ0001', 5, 0, 6, 66),
  ('LHP', 'LHP0000002', 2, 'JOS0000003', 'JOP0000003', 'BJ0003', 2, 1, 0, 30),
  ('LHP', 'LHP0000002', 3, 'JOS0000002', 'JOP0000002', 'BJ0002', 1, 0, 0, 12),
  ('LHP', 'LHP0000003', 1, 'JOS0000003', 'JOP0000003', 'BJ0004', 3, 0, 0, 36),
  ('LHPN', 'LHN0000001', 1, '', 'JOP0000009', 'BJ0005', 2, 0, 0, 24);
INSERT INTO npb_h VALUES
  ('NPB', 'NPB0000001', CURDATE() - INTERVAL 2 DAY, 'Barang jadi job'),
  ('NPBN', 'NPN0000001', CURDATE() - INTERVAL 1 DAY, 'Barang jadi non job');
INSERT INTO npb_d VALUES
  ('NPB', 'NPB0000001', 1, 'JOP0000001', 'BJ0001', 24),
  ('NPB', 'NPB0000001', 2, 'JOP0000003', 'BJ0003', 12),
  ('NPBN', 'NPN0000001', 1, 'JOP0000009', 'BJ0006', 18);
INSERT INTO pm_h VALUES
  ('PMBBJ', 'PMB0000001', CURDATE() - INTERVAL 1 DAY, 'CC01', 'Supervisor A'),
  ('PMBJN', 'PMN0000001', CURDATE() - INTERVAL 1 DAY, 'CC02', 'Supervisor B');
INSERT INTO pm_d VALUES
  ('PMBBJ', 'PMB0000001', 1, 'JOP0000001', 'BJ0001', 12, 'PACKING', 'Untuk repack', 'PCS', 'MS01', 'GD01'),
  ('PMBBJ', 'PMB0000001', 2, 'JOP0000001', 'BJ0002', 6, 'PACKING', 'Untuk repack', 'PCS', 'MS01', 'GD01'),
  ('PMBJN', 'PMN0000001', 1, '', 'BJ0003', 5, 'QC', 'Contoh QC', 'PCS', 'MS02', 'GD01');

-- Result notes of export items (C0001, EX0001) for the realisation variance
-- reports; the demo realises the first line of HPC0000001 only.
INSERT INTO php_h VALUES
  ('LHP', 'HPC0000001', CURDATE(), 'Ekspor'),
  ('LHPN', 'HPD0000001', CURDATE(), 'Ekspor non job');
INSERT INTO php_d VALUES
  ('LHP', 'HPC0000001', 1, 'JOS0000001', 'JOP0000101', 'C0001', 5, 0, 0, 120),
  ('LHP', 'HPC0000001', 2, 'JOS0000002', 'JOP0000101', 'EX0001', 4, 0, 0, 48),
  ('LHPN', 'HPD0000001', 1, '', 'JOP0000109', 'EX0001', 2, 0, 0, 24);
