#!/usr/bin/env bash
# Creates the demo databases and their DataProvider files for the Windows build under Wine.
#   tools/demo/make-demo.sh DEMO_FOLDER PROGRAM_FOLDER
# DEMO_FOLDER gets record.db (Tessel32's record database), dental.db (the dental practice system's database) and
# odbc.ini, which names them as the ODBC data sources KalvexDemoTessel32 and KalvexDemoDental; export
# ODBCINI=DEMO_FOLDER/odbc.ini before starting Wine so that the host's driver manager finds them. The DataProvider
# files Tessel32.udl and Kalvex.udl go into the Wine prefix's data-links folder, written as the operating system's
# data-link editor writes them (UTF-16 with a byte-order mark, section "oledb"), and the settings of the floater
# started in PROGRAM_FOLDER name them. Expects WINEPREFIX to be set (tools/wine/env.sh).
set -euo pipefail
demo=$(mkdir -p "$1" && cd "$1" && pwd)
program_folder=$2
here=$(cd "$(dirname "$0")" && pwd)

rm -f "$demo"/record.db* "$demo"/dental.db*
cat "$here/record-schema.sql" "$here/record-demo-data.sql" | sqlite3 "$demo/record.db"
# The floater reads the record database on one connection inside an open transaction while it allocates patient
# numbers on another: in SQLite's default journal mode that reader blocks the allocation's commit, as no server
# database does. With a write-ahead log (kept in the file) readers never block a writer.
sqlite3 "$demo/record.db" 'PRAGMA journal_mode=WAL;' >/dev/null
cat "$here/dental-schema.sql" "$here/dental-demo-data.sql" | sqlite3 "$demo/dental.db"

cat > "$demo/odbc.ini" <<INI
[KalvexDemoTessel32]
Driver = SQLite3
Database = $demo/record.db

[KalvexDemoDental]
Driver = SQLite3
Database = $demo/dental.db
INI

links="$WINEPREFIX/drive_c/Program Files/Common Files/System/Ole DB/Data Links"
mkdir -p "$links"
write_udl() {
    printf '[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n%s\r\n' "$2" |
        iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } > "$links/$1"
}
write_udl Tessel32.udl "Provider=MSDASQL.1;Persist Security Info=False;Data Source=KalvexDemoTessel32"
write_udl Kalvex.udl "Provider=MSDASQL.1;Persist Security Info=False;User ID=kalvex;Password=kalvex;Data Source=KalvexDemoDental"

key=$(winepath -w "$program_folder" | sed -e 's/\\$//' -e 's/[ \\]/_/g' -e 's/://g')
wine reg add "HKCU\\Software\\Mervanta\\$key\\DataProvider" /v DefaultDataProvider /d Tessel32.udl /f >/dev/null
wine reg add "HKCU\\Software\\Mervanta\\$key\\DataProvider" /v KalvexDataProvider /d Kalvex.udl /f >/dev/null
echo "demo databases in $demo; DataProvider files in $links"
