-- The script host's base script: run once when the host starts, before any game script.
-- It gives the value types their arithmetic. The host made the tables Vector2, Vector3, Color
-- and Quaternion before this runs (they are the metatables of the values it hands to scripts),
-- so they are filled here, never replaced.

local sqrt, abs, acos, asin, atan, sin, cos = math.sqrt, math.abs, math.acos, math.asin, math.atan, math.sin, math.cos
local min, max, floor = math.min, math.max, math.floor
local setmetatable, getmetatable, rawget, type, format = setmetatable, getmetatable, rawget, type, string.format

local kEpsilon = 1e-5
local kDegToRad = math.pi / 180
local kRadToDeg = 180 / math.pi

Mathf = Mathf or {}
Mathf.Deg2Rad = kDegToRad
Mathf.Rad2Deg = kRadToDeg
Mathf.Epsilon = kEpsilon
function Mathf.Clamp(value, low, high) return max(low, min(high, value)) end
function Mathf.Clamp01(value) return max(0, min(1, value)) end
function Mathf.Lerp(a, b, t) return a + (b - a) * Mathf.Clamp01(t) end
Mathf.Floor = floor
function Mathf.Sign(value) return value >= 0 and 1 or -1 end
function Mathf.Approximately(a, b) return abs(a - b) < max(1e-6 * max(abs(a), abs(b)), kEpsilon * 8) end

-- Gives a value type its lookup: methods from the type table, computed properties from getters,
-- and class-wide values (Vector3.zero) made fresh on every read.
local function DefineValueType(T, getters, statics, construct)
    T.__index = function(value, key)
        local method = rawget(T, key)
        if method ~= nil then return method end
        local getter = getters[key]
        if getter then return getter(value) end
        return nil
    end
    setmetatable(T, {
        __call = function(_, ...) return construct(...) end,
        __index = function(_, key)
            local make = statics[key]
            if make then return make() end
            return nil
        end,
    })
    T.New = construct
end

---------------------------------------------------------------------------------------------
-- Vector3

local Vector3 = Vector3

local function NewVector3(x, y, z)
    return setmetatable({x = x or 0, y = y or 0, z = z or 0}, Vector3)
end

local function Magnitude3(v) return sqrt(v.x * v.x + v.y * v.y + v.z * v.z) end

local function Normalized3(v)
    local length = Magnitude3(v)
    if length > kEpsilon then return NewVector3(v.x / length, v.y / length, v.z / length) end
    return NewVector3(0, 0, 0)
end

DefineValueType(Vector3, {
    magnitude = Magnitude3,
    sqrMagnitude = function(v) return v.x * v.x + v.y * v.y + v.z * v.z end,
    normalized = Normalized3,
}, {
    zero = function() return NewVector3(0, 0, 0) end,
    one = function() return NewVector3(1, 1, 1) end,
    up = function() return NewVector3(0, 1, 0) end,
    down = function() return NewVector3(0, -1, 0) end,
    left = function() return NewVector3(-1, 0, 0) end,
    right = function() return NewVector3(1, 0, 0) end,
    forward = function() return NewVector3(0, 0, 1) end,
    back = function() return NewVector3(0, 0, -1) end,
}, NewVector3)

function Vector3:Set(x, y, z)
    self.x, self.y, self.z = x or 0, y or 0, z or 0
    return self
end
function Vector3:Clone() return NewVector3(self.x, self.y, self.z) end
function Vector3:Magnitude() return Magnitude3(self) end
function Vector3:SqrMagnitude() return self.x * self.x + self.y * self.y + self.z * self.z end
function Vector3:Normalize()
    local n = Normalized3(self)
    self.x, self.y, self.z = n.x, n.y, n.z
    return self
end
function Vector3:Equals(other) return self == other end
function Vector3.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z end
function Vector3.Cross(a, b)
    return NewVector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x)
end
function Vector3.Distance(a, b) return Magnitude3(a - b) end
function Vector3.Scale(a, b) return NewVector3(a.x * b.x, a.y * b.y, a.z * b.z) end
function Vector3.Min(a, b) return NewVector3(min(a.x, b.x), min(a.y, b.y), min(a.z, b.z)) end
function Vector3.Max(a, b) return NewVector3(max(a.x, b.x), max(a.y, b.y), max(a.z, b.z)) end
function Vector3.LerpUnclamped(a, b, t)
    return NewVector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t)
end
function Vector3.Lerp(a, b, t) return Vector3.LerpUnclamped(a, b, Mathf.Clamp01(t)) end
function Vector3.MoveTowards(current, target, maxDistance)
    local delta = target - current
    local distance = Magnitude3(delta)
    if distance <= maxDistance or distance == 0 then return target:Clone() end
    return current + delta / distance * maxDistance
end
-- Degrees between two directions, 0..180.
function Vector3.Angle(from, to)
    local lengths = Magnitude3(from) * Magnitude3(to)
    if lengths < 1e-15 then return 0 end
    return acos(Mathf.Clamp(Vector3.Dot(from, to) / lengths, -1, 1)) * kRadToDeg
end
function Vector3.ClampMagnitude(v, maxLength)
    local length = Magnitude3(v)
    if length > maxLength and length > 0 then return v * (maxLength / length) end
    return v:Clone()
end

Vector3.__add = function(a, b) return NewVector3(a.x + b.x, a.y + b.y, a.z + b.z) end
Vector3.__sub = function(a, b) return NewVector3(a.x - b.x, a.y - b.y, a.z - b.z) end
Vector3.__mul = function(a, b)
    if type(a) == "number" then return NewVector3(b.x * a, b.y * a, b.z * a) end
    if type(b) == "number" then return NewVector3(a.x * b, a.y * b, a.z * b) end
    return NewVector3(a.x * b.x, a.y * b.y, a.z * b.z)
end
Vector3.__div = function(a, b) return NewVector3(a.x / b, a.y / b, a.z / b) end
Vector3.__unm = function(a) return NewVector3(-a.x, -a.y, -a.z) end
Vector3.__eq = function(a, b)
    local dx, dy, dz = a.x - b.x, a.y - b.y, a.z - b.z
    return dx * dx + dy * dy + dz * dz < kEpsilon * kEpsilon
end
Vector3.__tostring = function(v) return format("(%.2f, %.2f, %.2f)", v.x, v.y, v.z) end

---------------------------------------------------------------------------------------------
-- Vector2

local Vector2 = Vector2

local function NewVector2(x, y) return setmetatable({x = x or 0, y = y or 0}, Vector2) end
local function Magnitude2(v) return sqrt(v.x * v.x + v.y * v.y) end
local function Normalized2(v)
    local length = Magnitude2(v)
    if length > kEpsilon then return NewVector2(v.x / length, v.y / length) end
    return NewVector2(0, 0)
end

DefineValueType(Vector2, {
    magnitude = Magnitude2,
    sqrMagnitude = function(v) return v.x * v.x + v.y * v.y end,
    normalized = Normalized2,
}, {
    zero = function() return NewVector2(0, 0) end,
    one = function() return NewVector2(1, 1) end,
    up = function() return NewVector2(0, 1) end,
    down = function() return NewVector2(0, -1) end,
    left = function() return NewVector2(-1, 0) end,
    right = function() return NewVector2(1, 0) end,
}, NewVector2)

function Vector2:Set(x, y)
    self.x, self.y = x or 0, y or 0
    return self
end
function Vector2:Clone() return NewVector2(self.x, self.y) end
function Vector2:Magnitude() return Magnitude2(self) end
function Vector2:SqrMagnitude() return self.x * self.x + self.y * self.y end
function Vector2:Normalize()
    local n = Normalized2(self)
    self.x, self.y = n.x, n.y
    return self
end
function Vector2.Dot(a, b) return a.x * b.x + a.y * b.y end
function Vector2.Distance(a, b) return Magnitude2(a - b) end
function Vector2.Scale(a, b) return NewVector2(a.x * b.x, a.y * b.y) end
function Vector2.LerpUnclamped(a, b, t) return NewVector2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t) end
function Vector2.Lerp(a, b, t) return Vector2.LerpUnclamped(a, b, Mathf.Clamp01(t)) end
function Vector2.Angle(from, to)
    local lengths = Magnitude2(from) * Magnitude2(to)
    if lengths < 1e-15 then return 0 end
    return acos(Mathf.Clamp(Vector2.Dot(from, to) / lengths, -1, 1)) * kRadToDeg
end
-- Counter-clockwise positive degrees from `from` to `to`, -180..180.
function Vector2.SignedAngle(from, to)
    local angle = Vector2.Angle(from, to)
    return (from.x * to.y - from.y * to.x) < 0 and -angle or angle
end

Vector2.__add = function(a, b) return NewVector2(a.x + b.x, a.y + b.y) end
Vector2.__sub = function(a, b) return NewVector2(a.x - b.x, a.y - b.y) end
Vector2.__mul = function(a, b)
    if type(a) == "number" then return NewVector2(b.x * a, b.y * a) end
    if type(b) == "number" then return NewVector2(a.x * b, a.y * b) end
    return NewVector2(a.x * b.x, a.y * b.y)
end
Vector2.__div = function(a, b) return NewVector2(a.x / b, a.y / b) end
Vector2.__unm = function(a) return NewVector2(-a.x, -a.y) end
Vector2.__eq = function(a, b)
    local dx, dy = a.x - b.x, a.y - b.y
    return dx * dx + dy * dy < kEpsilon * kEpsilon
end
Vector2.__tostring = function(v) return format("(%.2f, %.2f)", v.x, v.y) end

---------------------------------------------------------------------------------------------
-- Color (components 0..1)

local Color = Color

local function NewColor(r, g, b, a)
    return setmetatable({r = r or 0, g = g or 0, b = b or 0, a = a or 1}, Color)
end

DefineValueType(Color, {
    grayscale = function(c) return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b end,
}, {
    red = function() return NewColor(1, 0, 0, 1) end,
    green = function() return NewColor(0, 1, 0, 1) end,
    blue = function() return NewColor(0, 0, 1, 1) end,
    white = function() return NewColor(1, 1, 1, 1) end,
    black = function() return NewColor(0, 0, 0, 1) end,
    yellow = function() return NewColor(1, 0.92156863, 0.015686275, 1) end,
    cyan = function() return NewColor(0, 1, 1, 1) end,
    magenta = function() return NewColor(1, 0, 1, 1) end,
    gray = function() return NewColor(0.5, 0.5, 0.5, 1) end,
    grey = function() return NewColor(0.5, 0.5, 0.5, 1) end,
    clear = function() return NewColor(0, 0, 0, 0) end,
}, NewColor)

function Color:Clone() return NewColor(self.r, self.g, self.b, self.a) end
function Color.LerpUnclamped(a, b, t)
    return NewColor(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t)
end
function Color.Lerp(a, b, t) return Color.LerpUnclamped(a, b, Mathf.Clamp01(t)) end

Color.__add = function(a, b) return NewColor(a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a) end
Color.__sub = function(a, b) return NewColor(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a) end
Color.__mul = function(a, b)
    if type(a) == "number" then return NewColor(b.r * a, b.g * a, b.b * a, b.a * a) end
    if type(b) == "number" then return NewColor(a.r * b, a.g * b, a.b * b, a.a * b) end
    return NewColor(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a)
end
Color.__div = function(a, b) return NewColor(a.r / b, a.g / b, a.b / b, a.a / b) end
Color.__eq = function(a, b)
    return abs(a.r - b.r) < kEpsilon and abs(a.g - b.g) < kEpsilon and abs(a.b - b.b) < kEpsilon
        and abs(a.a - b.a) < kEpsilon
end
Color.__tostring = function(c) return format("RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a) end

---------------------------------------------------------------------------------------------
-- Quaternion. Euler angles are degrees, applied about z, then x, then y.

local Quaternion = Quaternion

local function NewQuaternion(x, y, z, w)
    return setmetatable({x = x or 0, y = y or 0, z = z or 0, w = w or 1}, Quaternion)
end

local function Multiply(a, b)
    return NewQuaternion(
        a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
        a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
        a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
        a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z)
end

local function Rotate(q, v)
    -- v + 2w(u x v) + 2u x (u x v), with u the vector part of q.
    local tx = 2 * (q.y * v.z - q.z * v.y)
    local ty = 2 * (q.z * v.x - q.x * v.z)
    local tz = 2 * (q.x * v.y - q.y * v.x)
    return NewVector3(
        v.x + q.w * tx + (q.y * tz - q.z * ty),
        v.y + q.w * ty + (q.z * tx - q.x * tz),
        v.z + q.w * tz + (q.x * ty - q.y * tx))
end

local function WrapDegrees(angle)
    angle = angle % 360
    if angle < 0 then angle = angle + 360 end
    return angle
end

local function EulerAngles(q)
    local x, y, z, w = q.x, q.y, q.z, q.w
    local sinX = 2 * (w * x - y * z)
    if abs(sinX) >= 1 - 1e-7 then
        -- Looking straight up or down: y and z turn about the same axis.
        return NewVector3(Mathf.Sign(sinX) * 90, WrapDegrees(2 * atan(y, w) * kRadToDeg), 0)
    end
    return NewVector3(
        WrapDegrees(asin(sinX) * kRadToDeg),
        WrapDegrees(atan(2 * (w * y + x * z), 1 - 2 * (x * x + y * y)) * kRadToDeg),
        WrapDegrees(atan(2 * (w * z + x * y), 1 - 2 * (x * x + z * z)) * kRadToDeg))
end

local function Normalized(q)
    local length = sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w)
    if length < kEpsilon then return NewQuaternion(0, 0, 0, 1) end
    return NewQuaternion(q.x / length, q.y / length, q.z / length, q.w / length)
end

DefineValueType(Quaternion, {
    eulerAngles = EulerAngles,
    normalized = Normalized,
}, {
    identity = function() return NewQuaternion(0, 0, 0, 1) end,
}, NewQuaternion)

function Quaternion:Clone() return NewQuaternion(self.x, self.y, self.z, self.w) end
function Quaternion.AngleAxis(angle, axis)
    local n = Normalized3(axis)
    local half = angle * kDegToRad / 2
    local s = sin(half)
    return NewQuaternion(n.x * s, n.y * s, n.z * s, cos(half))
end
function Quaternion.Euler(x, y, z)
    if type(x) == "table" then x, y, z = x.x, x.y, x.z end
    local qx = Quaternion.AngleAxis(x, NewVector3(1, 0, 0))
    local qy = Quaternion.AngleAxis(y, NewVector3(0, 1, 0))
    local qz = Quaternion.AngleAxis(z, NewVector3(0, 0, 1))
    return Multiply(Multiply(qy, qx), qz)
end
function Quaternion.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w end
function Quaternion.Inverse(q) return NewQuaternion(-q.x, -q.y, -q.z, q.w) end
function Quaternion.Angle(a, b)
    local dot = min(abs(Quaternion.Dot(a, b)), 1)
    return dot > 1 - kEpsilon and 0 or 2 * acos(dot) * kRadToDeg
end
-- The shortest-arc rotation that turns direction `from` onto direction `to`.
function Quaternion.FromToRotation(from, to)
    local a, b = Normalized3(from), Normalized3(to)
    local dot = Vector3.Dot(a, b)
    if dot < -1 + 1e-6 then
        local axis = Vector3.Cross(NewVector3(1, 0, 0), a)
        if Magnitude3(axis) < 1e-6 then axis = Vector3.Cross(NewVector3(0, 1, 0), a) end
        return Quaternion.AngleAxis(180, axis)
    end
    local c = Vector3.Cross(a, b)
    return Normalized(NewQuaternion(c.x, c.y, c.z, 1 + dot))
end
function Quaternion.SlerpUnclamped(a, b, t)
    local dot = Quaternion.Dot(a, b)
    local sign = 1
    if dot < 0 then dot, sign = -dot, -1 end
    if dot > 0.9995 then
        return Normalized(NewQuaternion(a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t,
            a.z + (sign * b.z - a.z) * t, a.w + (sign * b.w - a.w) * t))
    end
    local theta = acos(dot)
    local wa = sin((1 - t) * theta) / sin(theta)
    local wb = sign * sin(t * theta) / sin(theta)
    return NewQuaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb)
end
function Quaternion.Slerp(a, b, t) return Quaternion.SlerpUnclamped(a, b, Mathf.Clamp01(t)) end
Quaternion.Lerp = Quaternion.Slerp

Quaternion.__mul = function(a, b)
    if getmetatable(b) == Vector3 then return Rotate(a, b) end
    return Multiply(a, b)
end
-- q and -q are the same rotation.
Quaternion.__eq = function(a, b) return abs(Quaternion.Dot(a, b)) > 1 - 1e-6 end
Quaternion.__tostring = function(q) return format("(%.5f, %.5f, %.5f, %.5f)", q.x, q.y, q.z, q.w) end

---------------------------------------------------------------------------------------------
-- Frame beats. The host's looper calls ZindleLooper every frame, late frame and physics step;
-- scripts subscribe with UpdateBeat:Add(func, owner) and leave with UpdateBeat:Remove(func, owner).

local Host = ZindleHost
-- The host's handler adds the traceback as debug.traceback does, and stops an attached debugger
-- where the subscriber failed.
local traceback = Host.ErrorHandler or debug.traceback

local Beat = {}
Beat.__index = Beat

local function NewBeat(name) return setmetatable({name = name, entries = {}, removed = 0}, Beat) end

function Beat:Add(func, owner)
    self.entries[#self.entries + 1] = {func = func, owner = owner}
end

-- Removes the first subscription of func with owner; a removed subscriber gets no further call,
-- even later in the beat that is running.
function Beat:Remove(func, owner)
    for _, entry in ipairs(self.entries) do
        if not entry.gone and entry.func == func and entry.owner == owner then
            entry.gone = true
            self.removed = self.removed + 1
            return
        end
    end
end

function Beat:Count() return #self.entries - self.removed end

function Beat:Clear()
    for _, entry in ipairs(self.entries) do entry.gone = true end
    self.entries, self.removed = {}, 0
end

local function Compact(beat)
    local kept = {}
    for _, entry in ipairs(beat.entries) do
        if not entry.gone then kept[#kept + 1] = entry end
    end
    beat.entries, beat.removed = kept, 0
end

-- Calls each subscriber; subscribers added meanwhile wait for the next beat.
function Beat:Dispatch(...)
    local entries = self.entries
    for i = 1, #entries do
        local entry = entries[i]
        if not entry.gone then
            local ok, err
            if entry.owner ~= nil then
                ok, err = xpcall(entry.func, traceback, entry.owner, ...)
            else
                ok, err = xpcall(entry.func, traceback, ...)
            end
            if not ok then Host.LogError(self.name .. ": " .. tostring(err)) end
        end
    end
    if self.removed > 0 and self.entries == entries then Compact(self) end
end

UpdateBeat = NewBeat("UpdateBeat")
LateUpdateBeat = NewBeat("LateUpdateBeat")
FixedUpdateBeat = NewBeat("FixedUpdateBeat")

ZindleLooper = {
    Update = function(deltaTime, unscaledDeltaTime) UpdateBeat:Dispatch(deltaTime, unscaledDeltaTime) end,
    LateUpdate = function() LateUpdateBeat:Dispatch() end,
    FixedUpdate = function(fixedDeltaTime) FixedUpdateBeat:Dispatch(fixedDeltaTime) end,
}

---------------------------------------------------------------------------------------------
-- Script coroutines run as engine routines of the host's scene object. Inside one:
-- coroutine.wait(seconds) (game time), coroutine.step() (next frame),
-- coroutine.waitforfixedupdate(), coroutine.waitforendofframe(), coroutine.www(operation).

local Kind = Host.WaitKind
local create, yield, running, status = coroutine.create, coroutine.yield, coroutine.running, coroutine.status
local unpack, select = table.unpack, select

-- coroutine -> its routine id; true while its first run is under way, false when stopped then.
local driven = setmetatable({}, {__mode = "k"})

-- Starts f(...) as a coroutine at once, up to its first wait; returns the coroutine.
function coroutine.start(f, ...)
    local count, args = select("#", ...), {...}
    local co = create(function() return f(unpack(args, 1, count)) end)
    driven[co] = true
    local id = Host.Run(co)
    if driven[co] == false then
        Host.Stop(id)
        driven[co] = nil
    elseif id ~= 0 and status(co) ~= "dead" then
        driven[co] = id
    else
        driven[co] = nil
    end
    return co
end

-- Stops a started coroutine: it is never resumed again.
function coroutine.stop(co)
    local id = driven[co]
    if id == nil then return end
    if id == true then
        driven[co] = false
    else
        driven[co] = nil
        Host.Stop(id)
    end
end

-- The routine driving the coroutine (coroutine.start, or a native routine wrapping a script
-- function) receives the wait and resumes the coroutine when it is over.
local function Wait(kind, value)
    local _, main = running()
    if main then error("waits run only inside a coroutine", 3) end
    yield(kind, value)
end

function coroutine.wait(seconds) Wait(Kind.Seconds, seconds) end
function coroutine.step() Wait(Kind.Frame) end
function coroutine.waitforfixedupdate() Wait(Kind.FixedStep) end
function coroutine.waitforendofframe() Wait(Kind.EndOfFrame) end
function coroutine.www(operation)
    if not Host.IsOperation(operation) then error("coroutine.www needs an engine operation", 2) end
    Wait(Kind.Operation, operation)
end
