"""A TCP peer that takes every connection and never answers: the tests' silent DICOM node.

    python3 tools/dicom/silent-peer.py PORT

Listens on 127.0.0.1:PORT until it is ended. Connections are accepted and held open, and nothing is read or sent,
so a DICOM client waits for an association answer that never comes.
"""
import socket
import sys

listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", int(sys.argv[1])))
listener.listen(16)
held = []
while True:
    connection, _ = listener.accept()
    held.append(connection)
