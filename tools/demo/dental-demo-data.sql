-- Demo content of the dental practice system's database. Sara Nyström is not yet in the record database, and
-- Johan Lindqvist has moved since his record was copied, so the floater has one patient to add and one to update.
INSERT INTO Patient (DisplayedPersonalNo, Active, Email, Title, FirstName, LastName, BirthDate, Sex, Home, Work, Mobile, Fax, Protected, Address1, Address2, City, PostalCode) VALUES
    ('19560412-3981', 1, 'margareta.holmberg@example.se', '', 'Margareta', 'Holmberg', '1956-04-12 00:00:00', '2', '031-12 34 56', '', '070-123 45 67', '', 0, 'Storgatan 14', '', 'Göteborg', '41138'),
    ('19781103-2394', 1, 'johan.lindqvist@example.se', '', 'Johan', 'Lindqvist', '1978-11-03 00:00:00', '1', '08-765 43 21', '08-555 01 02', '073-987 65 43', '', 0, 'Hornsgatan 120', '', 'Stockholm', '11728'),
    ('20010925-4402', 1, 'elin.sjoberg@example.se', '', 'Elin', 'Sjöberg', '2001-09-25 00:00:00', '2', '', '', '076-222 33 44', '', 0, 'Åsgatan 7', '', 'Uppsala', '75320'),
    ('19420218-1155', 1, '', '', 'Gösta', 'Åkerlund', '1942-02-18 00:00:00', '1', '040-11 22 33', '', '', '', 1, 'Ringvägen 88', '', 'Malmö', '21747'),
    ('19650101-0013', 1, 'per-olof.ek@example.se', 'Dr', 'Per-Olof', 'Ek', '1965-01-01 00:00:00', '1', '090-14 15 16', '', '070-555 66 77', '', 0, 'Bäckvägen 2', '', 'Umeå', '90329'),
    ('19900630-7788', 1, 'sara.nystrom@example.se', '', 'Sara', 'Nyström', '1990-06-30 00:00:00', '2', '', '', '072-444 55 66', '', 0, '   ', 'Box 1234', 'Lund', '22100');
