-- Demo content of the record database: a few patients of a Swedish clinic with registrations, letters, day notes,
-- consultant day notes and images, one locked record and one unlocked for the clinic. All people are invented.
INSERT INTO KUNDER (PATIENTNR, PERSONNR, F_RNAMN, EFTERNAMN, FODELSEDAG, KON, ADRESS, ORT, POSTNR, TEL1, TITEL, TEL1NOT, TEL2, EMAIL, AKTIV, PATLOCKED) VALUES
    (1001, '19560412-3981', 'Margareta', 'Holmberg', '1956-04-12 00:00:00', 'K', 'Storgatan 14', 'Göteborg', '411 38', '031-12 34 56', '', '', '070-123 45 67', 'margareta.holmberg@example.se', 'T', 'F'),
    (1002, '19781103-2394', 'Johan', 'Lindqvist', '1978-11-03 00:00:00', 'M', 'Kungsgatan 3 B', 'Stockholm', '111 43', '08-765 43 21', '', '08-555 01 02', '073-987 65 43', 'johan.lindqvist@example.se', 'T', 'F'),
    (1003, '20010925-4402', 'Elin', 'Sjöberg', '2001-09-25 00:00:00', 'K', 'Åsgatan 7', 'Uppsala', '753 20', '', '', '', '076-222 33 44', 'elin.sjoberg@example.se', 'T', NULL),
    (1004, '19420218-1155', 'Gösta', 'Åkerlund', '1942-02-18 00:00:00', 'M', 'Ringvägen 88', 'Malmö', '217 47', '040-11 22 33', '', '', '', '', 'T', 'T'),
    (1005, '19650101-0013', 'Per-Olof', 'Ek', '1965-01-01 00:00:00', 'M', 'Bäckvägen 2', 'Umeå', '903 29', '090-14 15 16', 'Dr', '', '070-555 66 77', 'per-olof.ek@example.se', 'T', 'T');

-- Per-Olof Ek's record is locked but unlocked for this clinic (clinic 0) without an end date.
INSERT INTO UNLOCKEDKLINIKER (PATIENTNR, KLINIKNR, SLUTDATUM) VALUES (1005, 0, NULL), (1004, 7, NULL);

INSERT INTO PATREG (LOPNR, PATIENTNR, DATUM, TEXT) VALUES
    (1, 1001, '2024-03-05 09:15:00', 'Undersökning'), (2, 1001, '2025-02-11 10:00:00', 'Fyllning 36'),
    (3, 1001, '2026-01-20 14:30:00', 'Tandstensborttagning'), (4, 1002, '2025-06-01 08:45:00', 'Akut besök'),
    (5, 1004, '2019-10-10 11:00:00', 'Protesjustering'), (6, 1005, '2026-11-02 13:00:00', 'Rotbehandling 24');
INSERT INTO REMISS (LOPNR, PATIENTNR, DATUM, TEXT) VALUES
    (1, 2, '2025-02-11 10:30:00', 'Remiss till käkkirurg'), (2, 6, '2026-11-02 13:40:00', 'Remiss till endodontist');
INSERT INTO PATDAGANT (LOPNR, PATIENTNR, DATUM, TEXT) VALUES
    (1, 1001, '2024-03-05 09:40:00', 'Inga anmärkningar'), (2, 1002, '2025-06-01 09:10:00', 'Smärta vänster underkäke'),
    (3, 1005, '2026-11-02 13:50:00', 'Återbesök om två veckor');
INSERT INTO KONSULTDAGANT (LOPNR, PATIENTNR, DATUM, TEXT) VALUES
    (1, 1005, '2026-11-20 10:00:00', 'Konsultation endodonti');
INSERT INTO PATBILDER (LOPNR, PATIENTNR, FILNAMN) VALUES
    (1, 1001, 'bitewing-2024-1.jpg'), (2, 1001, 'bitewing-2024-2.jpg'), (3, 1002, 'panorama-2025.jpg'),
    (4, 1005, 'periapikal-24.jpg');

INSERT INTO FIELDCOUNTERS (TABLENAME, FIELDNAME, COUNTER) VALUES
    ('Kunder', 'patientnr', 1005),
    ('DATABASE', 'VERSION', 5),
    ('DICOMSETTINGS', 'USEONLYDICOM', 0),
    ('Internet', 'AutoUppdateraTessel32', 0);

-- The database login, enciphered with the floater's key ("kalvexdemo" / "Tandvård2026"); SQLite itself asks for
-- none, but the floater reads and deciphers these at every start as it does against a server.
INSERT INTO MERVANTAUSER (MVUSERNAME, MVPASSWORD) VALUES ('GI7kdLk2R7EegIgC3E4j1g==', 'J47mZqqrUbBB37o03E4j0A==');

-- Names of the image-type tabs: the SOP classes a dental clinic meets, and the attributes its tabs are made for.
INSERT INTO DICOMSOPCLASSES (SOPCLASSUID, SOPCLASSNAME, MODNOTE) VALUES
    ('1.2.840.10008.5.1.4.1.1.1.3', 'Digital Intra-Oral X-Ray Image Storage - For Presentation', 'Intraoral'),
    ('1.2.840.10008.5.1.4.1.1.1.1', 'Digital X-Ray Image Storage - For Presentation', 'Röntgen'),
    ('1.2.840.10008.5.1.4.1.1.7', 'Secondary Capture Image Storage', ' '),
    ('1.2.840.10008.5.1.4.1.1.77.1.4', 'VL Photographic Image Storage', 'Foto');
INSERT INTO DICOMTAGS (TAGNAME, MODNOTE) VALUES
    ('Modality', ''),
    ('StudyDate', 'Studie '),
    ('SeriesDescription', '');
