-- Test only: a server that refuses to delete the team rows of chosen tournaments, as a server
-- whose rights or rules forbid it does (the pre-registration sync failing half-way).
CREATE TABLE teams_loeschsperre (
    turnierid bigint PRIMARY KEY
);

CREATE FUNCTION teams_loeschsperre_pruefen() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM teams_loeschsperre WHERE turnierid = OLD.turnierid) THEN
        RAISE EXCEPTION 'Zeilen von Turnier % dürfen nicht gelöscht werden', OLD.turnierid;
    END IF;
    RETURN OLD;
END;
$$;

CREATE TRIGGER teams_loeschsperre BEFORE DELETE ON teams
    FOR EACH ROW EXECUTE FUNCTION teams_loeschsperre_pruefen();
