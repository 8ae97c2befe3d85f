#!/usr/bin/env bash
# Starts the tests' two DICOM servers on loopback with the test data loaded, and writes where they are:
#
#   tools/dicom/start-test-servers.sh FOLDER
#   source FOLDER/test-servers.env      # KF_TEST_ORTHANC, KF_TEST_DCMQRSCP, KF_TEST_DICOM_* (below)
#   ...run the tests...
#   tools/dicom/stop-test-servers.sh FOLDER
#
# - Orthanc (Debian's package) is the clinic's archive: AE title ORTHANC, its own configuration, index and storage in
#   FOLDER/orthanc/, the DICOM and HTTP ports on 127.0.0.1 only, the called AE title checked (a wrong one is
#   refused), and two modalities: the receiver of the tests' moves, and KFSLOW at the silent node, so that a move to
#   KFSLOW keeps its mover waiting while Orthanc waits for a destination that never answers.
# - DCMTK's dcmqrscp is the second, stricter one: AE title DCMQRSCP, its storage in FOLDER/dcmqrscp/, the same
#   receiver in its host table.
# The test data (tools/dicom/make-test-data.sh) is made in FOLDER/data and stored into both with storescu.
#
# - A silent node (tools/dicom/silent-peer.py) that takes connections and never answers, and a port nobody listens
#   on, for the tests of bounded waits and refused connections (KF_TEST_DICOM_SILENT, KF_TEST_DICOM_CLOSED).
# Each node is named to the tests as "address port AETitle"; the receiver as "AETitle port": the AE title both
# servers send moved objects to, at 127.0.0.1 and that port, on which a test listens while it moves. Ports are the
# first free ones from 42420 up (or KF_DICOM_BASE_PORT). Progress and timings go to stderr; nothing to stdout.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
marker=.kf-test-dicom

fail() {
    echo "start-test-servers: $*" >&2
    # The servers started so far end with the failed start; the folder stays for a look.
    "$here/stop-test-servers.sh" "$folder" --keep 2>/dev/null || true
    exit 1
}

folder=${1:?usage: start-test-servers.sh FOLDER}
mkdir -p "$folder"
[ -z "$(ls -A "$folder")" ] || fail "$folder is not empty"
folder=$(cd "$folder" && pwd)
touch "$folder/$marker"
command -v Orthanc >/dev/null || PATH=$PATH:/usr/sbin
command -v Orthanc >/dev/null || fail "Orthanc is not installed (tools/install-dependencies.sh installs it)"
command -v dcmqrscp >/dev/null || fail "DCMTK's tools are not installed (package dcmtk)"

started=$(date +%s.%N)
port_is_free() {
    ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}
# The next free port from `port` up, into `port` (no subshell, so that each call moves on from the last).
port=$((${KF_DICOM_BASE_PORT:-42420} - 1))
next_free_port() {
    port=$((port + 1))
    while ! port_is_free "$port"; do port=$((port + 1)); done
}
next_free_port; orthanc_port=$port
next_free_port; orthanc_http_port=$port
next_free_port; dcmqrscp_port=$port
next_free_port; receiver_port=$port
next_free_port; silent_port=$port
next_free_port; closed_port=$port  # left free: nobody listens there
receiver_ae=KFTEST

"$here/make-test-data.sh" "$folder/data"

# Orthanc: everything it keeps under the folder; no plugins.
mkdir -p "$folder/orthanc/storage"
cat >"$folder/orthanc/orthanc.json" <<JSON
{
  "Name" : "KalvexFloater test archive",
  "StorageDirectory" : "$folder/orthanc/storage",
  "IndexDirectory" : "$folder/orthanc/storage",
  "Plugins" : [],
  "HttpServerEnabled" : true,
  "HttpPort" : $orthanc_http_port,
  "RemoteAccessAllowed" : false,
  "AuthenticationEnabled" : false,
  "DicomServerEnabled" : true,
  "DicomAet" : "ORTHANC",
  "DicomPort" : $orthanc_port,
  "DicomCheckCalledAet" : true,
  "DicomAlwaysAllowEcho" : true,
  "DicomAlwaysAllowStore" : true,
  "DicomAlwaysAllowFind" : true,
  "DicomAlwaysAllowMove" : true,
  "DicomScpTimeout" : 30,
  "DicomModalities" : {
    "receiver" : [ "$receiver_ae", "127.0.0.1", $receiver_port ],
    "slow" : [ "KFSLOW", "127.0.0.1", $silent_port ]
  },
  "SaveJobs" : false,
  "StorageCompression" : false
}
JSON
# This Orthanc release has no option to listen on loopback only: its DICOM port is one nobody outside is told of,
# and its HTTP server refuses remote access.
Orthanc "$folder/orthanc/orthanc.json" >"$folder/orthanc/orthanc.log" 2>&1 &
echo $! >"$folder/orthanc/pid"

# dcmqrscp: its configuration file, storage folder and AE title.
mkdir -p "$folder/dcmqrscp/storage"
cat >"$folder/dcmqrscp/dcmqrscp.cfg" <<CFG
NetworkTCPPort  = $dcmqrscp_port
MaxPDUSize      = 16384
MaxAssociations = 8

HostTable BEGIN
receiver = ($receiver_ae, 127.0.0.1, $receiver_port)
HostTable END

VendorTable BEGIN
VendorTable END

AETable BEGIN
DCMQRSCP  $folder/dcmqrscp/storage  RW  (100, 64mb)  ANY
AETable END
CFG
# It serves each association in a process of its own (its --single-process mode crashes after the first association
# in this release).
dcmqrscp --config "$folder/dcmqrscp/dcmqrscp.cfg" >"$folder/dcmqrscp/dcmqrscp.log" 2>&1 &
echo $! >"$folder/dcmqrscp/pid"

# The silent node: takes connections and never answers.
mkdir -p "$folder/silent"
python3 "$here/silent-peer.py" "$silent_port" >"$folder/silent/silent.log" 2>&1 &
echo $! >"$folder/silent/pid"

wait_for() {  # AE PORT PIDFILE LOG
    for _ in $(seq 1 300); do
        kill -0 "$(cat "$3")" 2>/dev/null || fail "$1 ended at its start, see $4"
        echoscu -to 1 -aet KFSTART -aec "$1" 127.0.0.1 "$2" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "$1 does not answer on port $2, see $4"
}
wait_for ORTHANC "$orthanc_port" "$folder/orthanc/pid" "$folder/orthanc/orthanc.log"
wait_for DCMQRSCP "$dcmqrscp_port" "$folder/dcmqrscp/pid" "$folder/dcmqrscp/dcmqrscp.log"
listening=$(date +%s.%N)

storescu -to 10 -aet KFLOAD -aec ORTHANC 127.0.0.1 "$orthanc_port" "$folder"/data/*.dcm >"$folder/store-orthanc.log" 2>&1 ||
    fail "storing the test data into Orthanc failed, see $folder/store-orthanc.log"
storescu -to 10 -aet KFLOAD -aec DCMQRSCP 127.0.0.1 "$dcmqrscp_port" "$folder"/data/*.dcm >"$folder/store-dcmqrscp.log" 2>&1 ||
    fail "storing the test data into dcmqrscp failed, see $folder/store-dcmqrscp.log"
loaded=$(date +%s.%N)

cat >"$folder/test-servers.env" <<ENV
export KF_TEST_ORTHANC="127.0.0.1 $orthanc_port ORTHANC"
export KF_TEST_DCMQRSCP="127.0.0.1 $dcmqrscp_port DCMQRSCP"
export KF_TEST_DICOM_RECEIVER="$receiver_ae $receiver_port"
export KF_TEST_DICOM_DATA="$folder/data"
export KF_TEST_DICOM_SILENT="127.0.0.1 $silent_port SILENT"
export KF_TEST_DICOM_SLOW_RECEIVER="KFSLOW"
export KF_TEST_DICOM_CLOSED="127.0.0.1 $closed_port NOBODY"
ENV
printf 'DICOM test servers in %s: Orthanc on %s, dcmqrscp on %s, receiver %s on %s; listening after %.1f s, data loaded after %.1f s\n' \
    "$folder" "$orthanc_port" "$dcmqrscp_port" "$receiver_ae" "$receiver_port" \
    "$(echo "$listening - $started" | bc)" "$(echo "$loaded - $started" | bc)" >&2
