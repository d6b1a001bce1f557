-- The version of the scripts in the data folder; the boot extracts again when it is older than
-- the version built into the game.

Version = {}

function Version.GetVersion()
    return 4
end
