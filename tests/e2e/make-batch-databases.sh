#!/usr/bin/env bash
# The databases of the end-to-end test that ends a batch run half-way: a record database and a dental database
# that hold the same COUNT patients, all alike and already up to date, so that the run writes one "Ingen förändring
# på" line for each, in the order of their numbers. Patient i (from 1) has the number 195604DD-NNNN, where DD is
# 1 + i / 10000 and NNNN is i % 10000: 19560401-0001, ..., 19560401-9999, 19560402-0000, ... Their other tables
# are the demo databases' (the site's switches and the enciphered login). They are named as the ODBC data sources
# KalvexBatchTessel32 and KalvexBatchDental in the demo's odbc.ini.
#   tests/e2e/make-batch-databases.sh DEMO_FOLDER COUNT    (after tools/demo/make-demo.sh DEMO_FOLDER ...)
set -euo pipefail
demo=$(cd "$1" && pwd)
count=$2
record="$demo/batch-record.db"
dental="$demo/batch-dental.db"

rm -f "$record"* "$dental"*
sqlite3 "$demo/record.db" ".backup '$record'"
sqlite3 "$demo/dental.db" ".backup '$dental'"
numbers="WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $count)
         SELECT i, printf('195604%02d-%04d', 1 + i / 10000, i % 10000) AS nr FROM n"

sqlite3 "$record" <<SQL
DELETE FROM KUNDER;
DELETE FROM UNLOCKEDKLINIKER;
INSERT INTO KUNDER (PATIENTNR, PERSONNR, F_RNAMN, EFTERNAMN, FODELSEDAG, KON, ADRESS, ORT, POSTNR, TEL1, TITEL,
                    TEL1NOT, TEL2, EMAIL, AKTIV, PATLOCKED)
    SELECT 100000 + i, nr, 'Margareta', 'Holmberg', '1956-04-12 00:00:00', 'K', 'Storgatan 14', 'Göteborg', '411 38',
           '031-12 34 56', '', '', '070-123 45 67', 'margareta.holmberg@example.se', 'T', 'F'
    FROM ($numbers);
UPDATE FIELDCOUNTERS SET COUNTER = 100000 + $count WHERE TABLENAME = 'Kunder' AND FIELDNAME = 'patientnr';
SQL
sqlite3 "$record" 'PRAGMA journal_mode=WAL;' >/dev/null

sqlite3 "$dental" <<SQL
DELETE FROM Patient;
INSERT INTO Patient (DisplayedPersonalNo, Active, Email, Title, FirstName, LastName, BirthDate, Sex, Home, Work, Mobile,
                     Fax, Protected, Address1, Address2, City, PostalCode)
    SELECT nr, 1, 'margareta.holmberg@example.se', '', 'Margareta', 'Holmberg', '1956-04-12 00:00:00', '2',
           '031-12 34 56', '', '070-123 45 67', '', 0, 'Storgatan 14', '', 'Göteborg', '41138'
    FROM ($numbers);
SQL

cat >> "$demo/odbc.ini" <<INI

[KalvexBatchTessel32]
Driver = SQLite3
Database = $record

[KalvexBatchDental]
Driver = SQLite3
Database = $dental
INI
