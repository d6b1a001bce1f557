-- The rules of each level: how many blocks the player must destroy before one reaches the line,
-- how strong and fast they are, the mix of block kinds, and the level's backdrop colours.

Levels = {
    -- Block kinds, as the block component knows them (5 bursts into stars).
    PLAIN = 0,
    WARNING = 2,
    STAR = 5,
}

-- Top and bottom colour of each level's backdrop; later levels go round again.
local kPalette = {
    { "#1f3373", "#3380b3" },
    { "#1d5a4a", "#4fa37a" },
    { "#5a3a73", "#b36fa3" },
    { "#73431f", "#c9924a" },
    { "#2a2a5a", "#6a5ac9" },
}

local function Colours(level)
    return kPalette[(level - 1) % #kPalette + 1]
end

-- The level's numbers:
--   goal       blocks to destroy
--   hpMin/hpMax hit points of a plain block, in hundreds
--   sink       extra local units a block sinks per physics step, on top of the one it always does
--   starChance, warnChance  the odds that a new block is a star block or a warning block
--   spawnEvery spawn-clock calls between two blocks
function Levels.Get(level)
    local grow = 1.35 ^ (level - 1)
    return {
        level = level,
        goal = 8 + 4 * level,
        hpMin = math.max(1, math.floor(1 * grow)),
        hpMax = math.max(2, math.floor(4 * grow)),
        sink = 0.35 * (level - 1),
        starChance = 0.15,
        warnChance = math.min(0.35, 0.05 * (level - 1)),
        spawnEvery = level >= 3 and 1 or 2,
    }
end

-- The kind of a new block of `rules`, from a uniform draw `r` in [0, 1).
function Levels.Kind(rules, r)
    if r < rules.starChance then return Levels.STAR end
    if r < rules.starChance + rules.warnChance then return Levels.WARNING end
    return Levels.PLAIN
end

-- The three-tile gradient of a level at rest: on screen, the way down to the next level, and
-- the next level's own (SetMapColor's four colours).
function Levels.MapColors(level)
    local now, next = Colours(level), Colours(level + 1)
    return now[1], now[2], next[1], next[2]
end

-- The colours the backdrop scroll hands on when the stage moves up to `level`: the scroll
-- brings the next level's tile on screen and recolours the two below it for the level after.
function Levels.ScrollColors(level)
    local now, next = Colours(level), Colours(level + 1)
    return now[2], next[1], next[2], next[2]
end
