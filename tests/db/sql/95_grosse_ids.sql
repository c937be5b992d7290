-- Row ids above 2^32 for teams, matches, disciplines and tables: a value narrowed to 32 bits
-- anywhere between the program and the server names another row and shows in the tests.
ALTER SEQUENCE teams_id_seq RESTART WITH 4294967396;
ALTER SEQUENCE spiele_id_seq RESTART WITH 8589934692;
ALTER SEQUENCE disziplinen_id_seq RESTART WITH 12884901988;
ALTER SEQUENCE tische_id_seq RESTART WITH 17179869284;
