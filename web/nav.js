// The navigation of the browser build: the same Recast/Detour, as the WebAssembly module of the npm
// packages @recast-navigation/core and @recast-navigation/wasm, driven the way the desktop's
// NavTileMesh / NavWorld / NavAgent drive the C++ library. The game's module calls these functions
// through small EM_JS wrappers (src/platform/nav/*_web.cpp); numbers cross, never objects.
//
// One entry per navigation mesh, by id: its tile cache, mesh, query and crowd. Ids start at 1.

const TARGET_NONE = 0, TARGET_FAILED = 1, TARGET_VALID = 2;
const WALKABLE_AREA = 63;
const WALK_FLAG = 1;
const BUFFER_TOO_SMALL = 1 << 4;
const FAILURE = 1 << 31;
const LAYERS_PER_TILE = 4, MAX_LAYERS_PER_TILE = 32, MAX_FLUSH_STEPS = 4096;
const MAX_STRAIGHT_PATH = 64, MAX_PATH_POLYS = 256;

export function makeNavigation(Raw) {
  const M = Raw.Module;
  const meshes = new Map();
  let nextId = 1;
  const failed = (status) => (status & FAILURE) !== 0;

  function context() {
    const impl = new M.RecastBuildContextJsImpl();
    impl.log = (category, msg, len) => {
      const text = new TextDecoder().decode(new Uint8Array(M.HEAPU8.buffer, msg, len).slice());
      // Recast's categories: 1 progress, 2 warning, 3 error.
      if (category === 3) console.error('navigation mesh: ' + text);
      else if (category === 2) console.warn('navigation mesh: ' + text);
    };
    impl.resetLog = () => {};
    impl.startTimer = () => {};
    impl.stopTimer = () => {};
    impl.getAccumulatedTime = () => -1;
    impl.resetTimers = () => {};
    const ctx = new M.RecastBuildContext(impl);
    ctx.enableTimer(false);
    ctx.enableLog(true);
    return { ctx, impl };
  }

  function floatArray(values) {
    const a = new M.FloatArray();
    a.copy(Array.from(values), values.length);
    return a;
  }
  function intArray(values) {
    const a = new M.IntArray();
    a.copy(Array.from(values), values.length);
    return a;
  }
  function byteArray(values) {
    const a = new M.UnsignedCharArray();
    a.copy(Array.from(values), values.length);
    return a;
  }

  // Voxelises tile (tx, ty) with its border and adds each floor level as a tile-cache layer.
  function addTileLayers(m, tx, ty) {
    const c = m.cfg;
    const span = c.tileSize * c.cs, border = c.borderSize * c.cs;
    const bmin = [c.bmin[0] + tx * span - border, c.bmin[1], c.bmin[2] + ty * span - border];
    const bmax = [c.bmin[0] + (tx + 1) * span + border, c.bmax[1], c.bmin[2] + (ty + 1) * span + border];
    const g = m.geometry;
    const tris = [], areas = [];
    for (let t = 0; t < g.areas.length; ++t) {
      let lox = 1e30, hix = -1e30, loz = 1e30, hiz = -1e30;
      for (let k = 0; k < 3; ++k) {
        const v = g.tris[t * 3 + k] * 3;
        lox = Math.min(lox, g.verts[v]); hix = Math.max(hix, g.verts[v]);
        loz = Math.min(loz, g.verts[v + 2]); hiz = Math.max(hiz, g.verts[v + 2]);
      }
      if (hix < bmin[0] || lox > bmax[0] || hiz < bmin[2] || loz > bmax[2]) continue;
      tris.push(g.tris[t * 3], g.tris[t * 3 + 1], g.tris[t * 3 + 2]);
      areas.push(g.areas[t]);
    }
    if (areas.length === 0) return true;
    const R = Raw.Recast, ctx = m.log.ctx;
    const solid = R.allocHeightfield();
    const chf = R.allocCompactHeightfield();
    const lset = R.allocHeightfieldLayerSet();
    const trisA = intArray(tris), areasA = byteArray(areas);
    try {
      if (!R.createHeightfield(ctx, solid, c.width, c.height, bmin, bmax, c.cs, c.ch)) return false;
      if (!R.rasterizeTriangles(ctx, m.vertsA, g.verts.length / 3, trisA, areasA, areas.length, solid,
                                c.walkableClimb)) return false;
      R.filterLowHangingWalkableObstacles(ctx, c.walkableClimb, solid);
      R.filterLedgeSpans(ctx, c.walkableHeight, c.walkableClimb, solid);
      R.filterWalkableLowHeightSpans(ctx, c.walkableHeight, solid);
      if (!R.buildCompactHeightfield(ctx, c.walkableHeight, c.walkableClimb, solid, chf)) return false;
      if (!R.erodeWalkableArea(ctx, c.walkableRadius, chf)) return false;
      if (!R.buildHeightfieldLayers(ctx, chf, c.borderSize, c.walkableHeight, lset)) return false;
      for (let i = 0; i < Math.min(lset.get_nlayers(), MAX_LAYERS_PER_TILE); ++i) {
        const layer = lset.get_layers(i);
        const h = new M.dtTileCacheLayerHeader();
        h.set_magic(Raw.Detour.TILECACHE_MAGIC);
        h.set_version(Raw.Detour.TILECACHE_VERSION);
        h.set_tx(tx); h.set_ty(ty); h.set_tlayer(i);
        for (let k = 0; k < 3; ++k) { h.set_bmin(k, layer.get_bmin(k)); h.set_bmax(k, layer.get_bmax(k)); }
        h.set_width(layer.get_width()); h.set_height(layer.get_height());
        h.set_minx(layer.get_minx()); h.set_maxx(layer.get_maxx());
        h.set_miny(layer.get_miny()); h.set_maxy(layer.get_maxy());
        h.set_hmin(layer.get_hmin()); h.set_hmax(layer.get_hmax());
        const data = new M.UnsignedCharArray();
        const status = Raw.DetourTileCacheBuilder.buildTileCacheLayer(
          m.compressor, h, R.getHeightfieldLayerHeights(layer), R.getHeightfieldLayerAreas(layer),
          R.getHeightfieldLayerCons(layer), data);
        M.destroy(h);
        if (failed(status)) return false;
        const added = m.tileCache.addTile(data, 1 /* the cache frees the data */);
        if (failed(added.status)) return false;
      }
      return true;
    } finally {
      R.freeHeightfield(solid);
      R.freeCompactHeightfield(chf);
      R.freeHeightfieldLayerSet(lset);
      M.destroy(trisA);
      M.destroy(areasA);
    }
  }

  function free(m) {
    if (m.crowd) Raw.Detour.freeCrowd(m.crowd);
    if (m.query) m.query.destroy();
    if (m.tileCache) m.tileCache.destroy();
    if (m.vertsA) M.destroy(m.vertsA);
    m.crowd = m.query = m.tileCache = m.navMesh = m.vertsA = null;
    m.obstacles.clear();
  }

  function flush(m) {
    if (!m.tileCache || m.pending === 0) return false;
    for (let step = 0; step < MAX_FLUSH_STEPS; ++step)
      if (m.tileCache.update(m.navMesh).upToDate) break;
    m.pending = 0;
    return true;
  }

  // The corners of the straightened path between two points on the mesh, or null when none is found.
  function straightPath(m, startRef, endRef, start, end) {
    const polys = new M.UnsignedIntArray();
    polys.resize(MAX_PATH_POLYS);
    const corners = new M.FloatArray(), flags = new M.UnsignedCharArray(), refs = new M.UnsignedIntArray();
    corners.resize(MAX_STRAIGHT_PATH * 3); flags.resize(MAX_STRAIGHT_PATH); refs.resize(MAX_STRAIGHT_PATH);
    const count = new M.IntRef();
    try {
      if (failed(m.query.findPath(startRef, endRef, start, end, m.filter, polys, MAX_PATH_POLYS))) return null;
      if (polys.get_size() === 0) return null;
      if (failed(m.query.findStraightPath(start, end, polys, corners, flags, refs, count, MAX_STRAIGHT_PATH, 0)))
        return null;
      const n = count.get_value();
      if (n === 0) return null;
      const out = [];
      for (let i = 0; i < n; ++i)
        out.push([corners.get_data(i * 3), corners.get_data(i * 3 + 1), corners.get_data(i * 3 + 2)]);
      return out;
    } finally {
      M.destroy(polys); M.destroy(corners); M.destroy(flags); M.destroy(refs); M.destroy(count);
    }
  }

  function nearest(m, x, y, z, rx, ry, rz) {
    const ref = new M.UnsignedIntRef(), point = new M.Vec3(), over = new M.BoolRef();
    const status = m.query.findNearestPoly([x, y, z], [rx, ry, rz], m.filter, ref, point, over);
    const result = failed(status) || ref.get_value() === 0 ? null
      : { ref: ref.get_value(), x: point.get_x(), y: point.get_y(), z: point.get_z() };
    M.destroy(ref); M.destroy(point); M.destroy(over);
    return result;
  }

  function agentParams(p) {
    const raw = new M.dtCrowdAgentParams();
    raw.set_radius(p[0]); raw.set_height(p[1]); raw.set_maxAcceleration(p[2]); raw.set_maxSpeed(p[3]);
    raw.set_collisionQueryRange(p[4]); raw.set_pathOptimizationRange(p[5]); raw.set_separationWeight(p[6]);
    raw.set_updateFlags(p[7]); raw.set_obstacleAvoidanceType(0); raw.set_queryFilterType(0);
    return raw;
  }

  return {
    create(s) {  // s: cellSize, cellHeight, agentRadius, agentHeight, agentMaxClimb, agentMaxSlope, tileSize, maxObstacles
      const id = nextId++;
      meshes.set(id, { settings: s, obstacles: new Map(), nextObstacle: 1, pending: 0 });
      return id;
    },
    destroy(id) {
      const m = meshes.get(id);
      if (m) free(m);
      meshes.delete(id);
    },
    // Builds every tile; returns the number of tiles, or -1.
    build(id, verts, tris, areas, boundsMin, boundsMax) {
      const m = meshes.get(id);
      free(m);
      const s = m.settings;
      const c = {};
      c.cs = s.cellSize; c.ch = s.cellHeight;
      c.walkableHeight = Math.ceil(s.agentHeight / c.ch);
      c.walkableClimb = Math.floor(s.agentMaxClimb / c.ch);
      c.walkableRadius = Math.ceil(s.agentRadius / c.cs);
      c.maxSimplificationError = 1.3;
      c.tileSize = Math.min(Math.max(s.tileSize, 16), 250);
      c.borderSize = c.walkableRadius + 3;
      c.width = c.height = c.tileSize + c.borderSize * 2;
      c.bmin = [boundsMin[0] - c.cs, boundsMin[1] - c.ch, boundsMin[2] - c.cs];
      c.bmax = [boundsMax[0] + c.cs, boundsMax[1] + s.agentHeight, boundsMax[2] + c.cs];
      const gridW = Math.floor((c.bmax[0] - c.bmin[0]) / c.cs + 0.5);
      const gridH = Math.floor((c.bmax[2] - c.bmin[2]) / c.cs + 0.5);
      m.tilesWide = Math.floor((gridW + c.tileSize - 1) / c.tileSize);
      m.tilesHigh = Math.floor((gridH + c.tileSize - 1) / c.tileSize);
      m.cfg = c;
      m.geometry = { verts, tris, areas };
      m.vertsA = floatArray(verts);
      m.log = m.log || context();

      const tcp = new M.dtTileCacheParams();
      for (let k = 0; k < 3; ++k) tcp.set_orig(k, c.bmin[k]);
      tcp.set_cs(c.cs); tcp.set_ch(c.ch); tcp.set_width(c.tileSize); tcp.set_height(c.tileSize);
      tcp.set_walkableHeight(s.agentHeight); tcp.set_walkableRadius(s.agentRadius);
      tcp.set_walkableClimb(s.agentMaxClimb); tcp.set_maxSimplificationError(c.maxSimplificationError);
      const maxTiles = m.tilesWide * m.tilesHigh * LAYERS_PER_TILE;
      tcp.set_maxTiles(maxTiles);
      tcp.set_maxObstacles(Math.max(1, s.maxObstacles));
      m.allocator = m.allocator || new M.RecastLinearAllocator(32000);
      m.compressor = m.compressor || new M.RecastFastLZCompressor();
      if (!m.meshProcess) {
        m.meshProcess = new M.TileCacheMeshProcess();
        m.meshProcess.process = (paramsPtr, areasPtr, flagsPtr) => {
          const params = M.wrapPointer(paramsPtr, M.dtNavMeshCreateParams);
          const polyAreas = M.wrapPointer(areasPtr, M.UnsignedCharArray);
          const polyFlags = M.wrapPointer(flagsPtr, M.UnsignedShortArray);
          for (let i = 0; i < params.get_polyCount(); ++i)
            polyFlags.set_data(i, polyAreas.get_data(i) === WALKABLE_AREA ? WALK_FLAG : 0);
        };
      }
      m.tileCache = new M.TileCache();
      const ok = m.tileCache.init(tcp, m.allocator, m.compressor, m.meshProcess);
      M.destroy(tcp);
      if (!ok) { console.error('navigation mesh: the tile cache could not be made'); free(m); return -1; }

      let bits = 0;
      while ((1 << bits) < maxTiles) ++bits;
      bits = Math.min(bits, 14);
      const nmp = new M.dtNavMeshParams();
      for (let k = 0; k < 3; ++k) nmp.set_orig(k, c.bmin[k]);
      nmp.set_tileWidth(c.tileSize * c.cs); nmp.set_tileHeight(c.tileSize * c.cs);
      nmp.set_maxTiles(1 << bits); nmp.set_maxPolys(1 << (22 - bits));
      m.navMesh = new M.NavMesh();
      const meshOk = m.navMesh.initTiled(nmp);
      M.destroy(nmp);
      if (!meshOk) { console.error('navigation mesh: the mesh could not be made'); free(m); return -1; }

      for (let ty = 0; ty < m.tilesHigh; ++ty)
        for (let tx = 0; tx < m.tilesWide; ++tx)
          if (!addTileLayers(m, tx, ty)) {
            console.error(`navigation mesh: tile (${tx}, ${ty}) could not be voxelised`);
            free(m);
            return -1;
          }
      for (let ty = 0; ty < m.tilesHigh; ++ty)
        for (let tx = 0; tx < m.tilesWide; ++tx) m.tileCache.buildNavMeshTilesAt(tx, ty, m.navMesh);
      m.pending = 0;
      return m.tilesWide * m.tilesHigh;
    },
    addObstacle(id, cx, cy, cz, hx, hy, hz, yaw) {
      const m = meshes.get(id);
      if (!m || !m.tileCache) return 0;
      const add = () => {
        const p = new M.Vec3(cx, cy, cz), h = new M.Vec3(hx, hy, hz);
        const r = m.tileCache.addBoxObstacle(p, h, yaw);
        M.destroy(p); M.destroy(h);
        return r;
      };
      let r = add();
      if (r.get_status() & BUFFER_TOO_SMALL) { flush(m); r = add(); }
      if (failed(r.get_status())) return 0;
      const handle = m.nextObstacle++;
      m.obstacles.set(handle, r.get_ref());
      ++m.pending;
      return handle;
    },
    removeObstacle(id, handle) {
      const m = meshes.get(id);
      if (!m || !m.tileCache || !m.obstacles.has(handle)) return;
      const ref = m.obstacles.get(handle);
      let status = m.tileCache.removeObstacle(ref);
      if (status & BUFFER_TOO_SMALL) { flush(m); status = m.tileCache.removeObstacle(ref); }
      if (!failed(status)) { m.obstacles.delete(handle); ++m.pending; }
    },
    flush(id) { return flush(meshes.get(id)); },

    // The crowd and its query, on a built mesh.
    // avoidance: [velocity bias, divisions, rings, depth, look-ahead seconds] as NavSettings::Avoidance.
    makeCrowd(id, maxAgents, maxAgentRadius, queryNodes, avoidance) {
      const m = meshes.get(id);
      if (!m || !m.navMesh) return false;
      m.query = new M.NavMeshQuery();
      if (failed(m.query.init(m.navMesh, queryNodes))) return false;
      m.crowd = Raw.Detour.allocCrowd();
      if (!m.crowd.init(maxAgents, maxAgentRadius, m.navMesh.getNavMesh())) return false;
      m.filter = m.crowd.getFilter(0);
      const params = m.crowd.getObstacleAvoidanceParams(0);
      params.set_velBias(avoidance[0]);
      params.set_adaptiveDivs(avoidance[1]);
      params.set_adaptiveRings(avoidance[2]);
      params.set_adaptiveDepth(avoidance[3]);
      params.set_horizTime(avoidance[4]);
      m.crowd.setObstacleAvoidanceParams(0, params);
      return true;
    },
    // The nearest point of the mesh within the reach, as [ref, x, y, z]; null when none.
    nearest(id, x, y, z, rx, ry, rz) {
      const m = meshes.get(id);
      if (!m || !m.query) return null;
      const n = nearest(m, x, y, z, rx, ry, rz);
      return n ? [n.ref, n.x, n.y, n.z] : null;
    },
    addAgent(id, x, y, z, params) {
      const m = meshes.get(id);
      const raw = agentParams(params);
      const index = m.crowd.addAgent([x, y, z], raw);
      M.destroy(raw);
      return index;
    },
    removeAgent(id, index) { meshes.get(id).crowd.removeAgent(index); },
    setParams(id, index, params) {
      const raw = agentParams(params);
      meshes.get(id).crowd.updateAgentParameters(index, raw);
      M.destroy(raw);
    },
    requestMove(id, index, ref, x, y, z) { return meshes.get(id).crowd.requestMoveTarget(index, ref, [x, y, z]); },
    resetMove(id, index) { meshes.get(id).crowd.resetMoveTarget(index); },
    update(id, seconds) { meshes.get(id).crowd.update(seconds, null); },
    // npos, vel, targetPos, state, targetState, desiredSpeed.
    read(id, index, out) {
      const a = meshes.get(id).crowd.getAgent(index);
      for (let k = 0; k < 3; ++k) {
        out[k] = a.get_npos(k);
        out[3 + k] = a.get_vel(k);
        out[6 + k] = a.get_targetPos(k);
      }
      out[9] = a.get_state();
      out[10] = a.get_targetState();
      out[11] = a.get_desiredSpeed();
    },
    halt(id, index) {
      const a = meshes.get(id).crowd.getEditableAgent(index);
      for (let k = 0; k < 3; ++k) { a.set_vel(k, 0); a.set_nvel(k, 0); a.set_dvel(k, 0); }
      a.set_desiredSpeed(0);
    },
    // Sets the agent where it is on the mesh at (x, y, z), its corridor starting there.
    moveTo(id, index, x, y, z) {
      const m = meshes.get(id);
      const n = nearest(m, x, y, z, 0.5, 0.5, 0.5);
      if (!n) return;
      const a = m.crowd.getEditableAgent(index);
      a.get_corridor().reset(n.ref, [n.x, n.y, n.z]);
      a.set_npos(0, n.x); a.set_npos(1, n.y); a.set_npos(2, n.z);
    },
    // Distance along the path from the agent to its target: through the corners of the straightened
    // path. -1 when no path is found.
    pathDistance(id, index) {
      const m = meshes.get(id);
      const a = m.crowd.getAgent(index);
      const start = [a.get_npos(0), a.get_npos(1), a.get_npos(2)];
      const end = [a.get_targetPos(0), a.get_targetPos(1), a.get_targetPos(2)];
      const targetRef = a.get_targetRef();
      const from = nearest(m, start[0], start[1], start[2], 0.5, 0.5, 0.5);
      if (!from || !targetRef) return -1;
      const corners = straightPath(m, from.ref, targetRef, start, end);
      if (!corners) return -1;
      let sum = 0, px = start[0], py = start[1], pz = start[2];
      for (const [x, y, z] of corners) {
        sum += Math.hypot(x - px, y - py, z - pz);
        px = x; py = y; pz = z;
      }
      if (corners.length === MAX_STRAIGHT_PATH) sum += Math.hypot(end[0] - px, end[1] - py, end[2] - pz);
      return sum;
    },
    // The corners of the way from one point to another, both put onto the mesh within the reach r,
    // written to out as x, y, z each; their count (at most max), 0 when there is no way.
    findPath(id, x0, y0, z0, x1, y1, z1, r, out, max) {
      const m = meshes.get(id);
      if (!m || !m.query) return 0;
      const from = nearest(m, x0, y0, z0, r, r, r), to = nearest(m, x1, y1, z1, r, r, r);
      if (!from || !to) return 0;
      const corners = straightPath(m, from.ref, to.ref, [from.x, from.y, from.z], [to.x, to.y, to.z]);
      if (!corners) return 0;
      const n = Math.min(corners.length, max);
      for (let i = 0; i < n; ++i) for (let k = 0; k < 3; ++k) out[i * 3 + k] = corners[i][k];
      return n;
    },
  };
}
